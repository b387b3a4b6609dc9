/*
 * The damage path shared by tank and helicopter receivers. After start has scheduled the reading
 * of the gun's row and the bar step, bullets (OnHit) and blasts (takeHits) both end in takeDamage,
 * which calls BlastObject only while the Ai is active.
 */
#include "game/enemies/VehicleHit.h"

#include "game/enemies/EnemyTank.h"
#include "game/enemies/HelicopterAi.h"
#include "game/enemies/TargetSupport.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

template <class Ai> void VehicleHit<Ai>::start() {
    // The order matters: AssignHealthBarValue divides by the step count that TakeGunRow stores.
    invoke("TakeGunRow", 0.1f);
    invoke("AssignHealthBarValue", 0.5f);
}

template <class Ai> void VehicleHit<Ai>::TakeGunRow() {
    // Without a row the earlier values stay.
    if (const auto row = rowFor(targets::currentGun())) {
        healthDecreaseFactor = row->perHit;
        healthBarDecreaseValueWidth = row->barSteps;
    }
}

template <class Ai> void VehicleHit<Ai>::AssignHealthBarValue() {
    if (!healthBar) {
        Log::warn("{} on '{}' has no healthBar; its bar step stays {}", typeName(), gameObject().path(),
                  healthBarDecreaseValue);
        return;
    }
    // A bar 100 wide with 20 steps loses 5 per hit.
    healthBarDecreaseValue = healthBar->pixelInset.width / healthBarDecreaseValueWidth;
}

template <class Ai> Ai* VehicleHit<Ai>::behaviour() const { return targets::onSelfOrParents<Ai>(vehicle()); }

template <class Ai> void VehicleHit<Ai>::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
    takeDamage(healthDecreaseFactor, healthBarDecreaseValue);
}

template <class Ai> void VehicleHit<Ai>::takeHits(int value) {
    takeDamage(value * healthDecreaseFactor, static_cast<float>(value) * healthBarDecreaseValue);
    Log::info("+++++++++++++ health is {}", objectHealth);
}

template <class Ai> void VehicleHit<Ai>::takeDamage(int health, float bar) {
    if (!targets::damageVehicle(objectHealth, healthBar.get(), health, bar)) return;
    Ai* ai = behaviour();
    if (!ai) {
        Log::error("{} on '{}': no {} on its RootObject, so it cannot blow up", typeName(),
                   gameObject().path(), Registry::ensure<Ai>().name);
        return;
    }
    // Health stays at 0 or below afterwards, so later hits get here too; BlastObject must clear
    // isActive.
    if (ai->isActive) BlastObject();
}

// The template bodies live in this .cpp, so another Ai type needs its own line here to link.
template class VehicleHit<HelicopterAi>;
template class VehicleHit<EnemyTank>;

}  // namespace vt
