#include "game/enemies/Hit_Tank.h"

#include "game/enemies/DamageTables.h"
#include "game/enemies/EnemyTank.h"
#include "game/enemies/TargetSupport.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

VT_REGISTER_COMPONENT(Hit_Tank);

void Hit_Tank::reflect(Reflector<Hit_Tank>& r) {
    r.base<AS_BulletHiter>();
    r.field("healthBar", &Hit_Tank::healthBar);
    r.field("blastParticle", &Hit_Tank::blastParticle);
    r.field("objectHealth", &Hit_Tank::objectHealth);
    r.field("radius", &Hit_Tank::radius);
    r.field("power", &Hit_Tank::power);
    r.field("objectBlastMaterial", &Hit_Tank::objectBlastMaterial);
    r.field("objectBlastMaterialGun", &Hit_Tank::objectBlastMaterialGun);
    r.field("gunMaterial", &Hit_Tank::gunMaterial);
    r.field("healthDecreaseFactor", &Hit_Tank::healthDecreaseFactor);
    r.field("healthBarDecreaseValue", &Hit_Tank::healthBarDecreaseValue);
    r.field("healthBarDecreaseValueWidth", &Hit_Tank::healthBarDecreaseValueWidth);
    r.op("DamageTank", &Hit_Tank::DamageTank);
    r.op("BlastObject", &Hit_Tank::BlastObject);
    r.op("TakeGunRow", &Hit_Tank::TakeGunRow);
    r.op("AssignHealthBarValue", &Hit_Tank::AssignHealthBarValue);
}

void Hit_Tank::start() {
    invoke("TakeGunRow", 0.1f);
    invoke("AssignHealthBarValue", 0.5f);
}

void Hit_Tank::TakeGunRow() {
    if (const auto row = damage::tankRow(targets::currentGun())) {
        healthDecreaseFactor = row->perHit;
        healthBarDecreaseValueWidth = row->barSteps;
    }
}

void Hit_Tank::AssignHealthBarValue() {
    if (!healthBar) {
        Log::warn("Hit_Tank on '{}' has no healthBar; its bar step stays {}", gameObject().path(), healthBarDecreaseValue);
        return;
    }
    healthBarDecreaseValue = healthBar->pixelInset.width / healthBarDecreaseValueWidth;
}

GameObject& Hit_Tank::tank() const { return RootObject ? *RootObject : gameObject(); }

EnemyTank* Hit_Tank::behaviour() const { return targets::onSelfOrParents<EnemyTank>(tank()); }

void Hit_Tank::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    Log::info("hitted to tank");
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
    takeDamage(healthDecreaseFactor, healthBarDecreaseValue);
}

void Hit_Tank::DamageTank(int value) {
    takeDamage(value * healthDecreaseFactor, static_cast<float>(value) * healthBarDecreaseValue);
    Log::info("+++++++++++++ health is {}", objectHealth);
}

// The behaviour's live flag makes the blow-up happen once.
void Hit_Tank::takeDamage(int health, float bar) {
    if (!targets::damageVehicle(objectHealth, healthBar.get(), health, bar)) return;
    EnemyTank* ai = behaviour();
    if (!ai) {
        Log::error("Hit_Tank on '{}': no EnemyTank on its RootObject, so it cannot blow up", gameObject().path());
        return;
    }
    if (ai->isActive) BlastObject();
}

void Hit_Tank::BlastObject() {
    GameObject& self = tank();
    targets::emptyBar(healthBar.get());
    if (EnemyTank* ai = behaviour()) {
        ai->isActive = false;
        ai->stopRoutine("CheckAnimations");
        if (auto* shooter = dynamic_cast<Behaviour*>(targets::findByTypeName(ai->gameObject(), "EnemyShoot", true)))
            shooter->setEnabled(false);
        ai->setEnabled(false);
    }
    if (blastParticle) blastParticle->setActive(true);
    Rigidbody* body = self.getComponent<Rigidbody>();
    if (body) body->mass = 10;
    if (MeshRenderer* mesh = targets::firstMesh(self)) mesh->setMaterial(objectBlastMaterial);
    if (gunMaterial)
        if (auto* gun = gunMaterial->getComponent<MeshRenderer>()) gun->setMaterial(objectBlastMaterialGun);
    if (body) {
        body->useGravity = true;
        body->interpolation = RigidbodyInterpolation::Interpolate;
        body->addForce({0, power, 0});
    } else {
        Log::warn("Hit_Tank on '{}': no Rigidbody, so the wreck is not thrown", self.path());
    }
    Log::info("tank blasted");
    targets::countKill(200);
    destroy(self, 5);
}

}  // namespace vt
