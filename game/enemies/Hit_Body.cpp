/*
 * Turns a bullet on a soldier's body into lost hit points and a shorter bar. Two delayed calls
 * first load the gun's figures and work out the bar step; OnHit() then applies both through the
 * DamageManager on RootObject, which is looked up afresh on each use.
 */
#include "game/enemies/Hit_Body.h"

#include "game/enemies/DamageManager.h"
#include "game/enemies/DamageTables.h"
#include "game/enemies/TargetSupport.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

void Hit_Body::reflect(Reflector<Hit_Body>& r) {
    r.base<AS_BulletHiter>();
    r.field("healthDecreaseFactor", &Hit_Body::healthDecreaseFactor);
    r.field("healthBarDecreaseValue", &Hit_Body::healthBarDecreaseValue);
    r.field("healthBarDecreaseValueWidth", &Hit_Body::healthBarDecreaseValueWidth);
    r.statics("beforedie", &beforedie);
    r.op("TakeGunRow", &Hit_Body::TakeGunRow);
    r.op("AssignHealthBarValue", &Hit_Body::AssignHealthBarValue);
}

// The weapon set and the bar settle in during the first frames of an area.
void Hit_Body::start() {
    // The order matters: AssignHealthBarValue() divides by the step count that TakeGunRow() loads
    // 0.2 s earlier. Both are called by their registered names.
    invoke("TakeGunRow", 0.3f);
    invoke("AssignHealthBarValue", 0.5f);
}

DamageManager* Hit_Body::damage() const { return RootObject ? RootObject->getComponent<DamageManager>() : nullptr; }

void Hit_Body::TakeGunRow() {
    const std::optional<int> gun = targets::currentGun();
    const damage::Row row = damage::soldierRow(gun);
    if (gun == 1) Log::info("current gun case 2");
    healthDecreaseFactor = row.perHit;
    healthBarDecreaseValueWidth = row.barSteps;
}

void Hit_Body::AssignHealthBarValue() {
    DamageManager* soldier = damage();
    if (!soldier || !soldier->healthBar) return;
    // For example, a 60 pixel bar cut into 20 steps loses 3 pixels per hit. Loading another gun's
    // row doesn't change this value until the method runs again.
    healthBarDecreaseValue = soldier->healthBar->pixelInset.width / healthBarDecreaseValueWidth;
}

void Hit_Body::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (DamageManager* soldier = damage()) {
        soldier->HurtAnimation();
        soldier->hp -= healthDecreaseFactor;
        targets::shrinkBar(soldier->healthBar.get(), healthBarDecreaseValue);
    } else {
        Log::error("Hit_Body on '{}': no DamageManager on its RootObject; the hit takes nothing off",
                   gameObject().path());
    }
    // Sound and base handling run even when no DamageManager was found.
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

}  // namespace vt
