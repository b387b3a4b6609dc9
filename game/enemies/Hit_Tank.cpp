/*
 * Turns a tank into a wreck, while the VehicleHit base does the damage sums and decides when
 * BlastObject is due. BlastObject silences the EnemyTank and its shooter first, then changes the
 * look, throws the body, counts the kill and schedules the removal.
 */
#include "game/enemies/Hit_Tank.h"

#include "game/enemies/DamageTables.h"
#include "game/enemies/EnemyTank.h"
#include "game/enemies/SceneSound.h"
#include "game/enemies/TargetSupport.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/MaterialCodec.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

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

void Hit_Tank::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    Log::info("hitted to tank");
    VehicleHit::OnHit(hit, bullet);
}

void Hit_Tank::BlastObject() {
    GameObject& self = vehicle();
    targets::emptyBar(healthBar.get());
    if (EnemyTank* ai = behaviour()) {
        // VehicleHit::takeDamage tests this flag before it calls BlastObject. The wreck can still
        // be hit during its last 5 s, so leaving the flag set would count another kill with each
        // hit.
        ai->isActive = false;
        ai->stopRoutine("CheckAnimations");
        // Looked up by registered name, so the result may be null; the cast then gives null too
        // and the step is skipped.
        if (auto* shooter = dynamic_cast<Behaviour*>(targets::findByTypeName(ai->gameObject(), "EnemyShoot", true)))
            shooter->setEnabled(false);
        ai->setEnabled(false);
    }
    if (blastParticle) blastParticle->setActive(true);
    playSceneSound("rdxBlast");  // the level's explosion sound, as a blown barrel plays it
    Rigidbody* body = self.getComponent<Rigidbody>();
    if (body) body->mass = 10;
    if (MeshRenderer* mesh = targets::firstMesh(self)) mesh->setMaterial(objectBlastMaterial);
    // The gun is a separate object with its own mesh, which firstMesh above need not reach, so it
    // gets its own material.
    if (gunMaterial)
        if (auto* gun = gunMaterial->getComponent<MeshRenderer>()) gun->setMaterial(objectBlastMaterialGun);
    if (body) {
        body->useGravity = true;
        body->interpolation = RigidbodyInterpolation::Interpolate;
        // The throw is straight up with strength `power`; `radius` plays no part in it.
        body->addForce({0, power, 0});
    } else {
        Log::warn("Hit_Tank on '{}': no Rigidbody, so the wreck is not thrown", self.path());
    }
    Log::info("tank blasted");
    // The kill, worth 200, is counted at the blow-up and not at the removal, so the area check
    // does not wait for the wreck to go.
    targets::countKill(200);
    destroy(self, 5);
}

}  // namespace vt
