/*
 * Turns a flying helicopter into a falling wreck. BlastObject() first silences the HelicopterAi,
 * then shows the explosion, hands the motion over to physics and counts the kill. The Rigidbody,
 * mesh, Animator and particle are each optional, and a missing one skips only its own step.
 */
#include "game/enemies/Hit_Helicopter.h"

#include "game/enemies/DamageTables.h"
#include "game/enemies/HelicopterAi.h"
#include "game/enemies/SceneSound.h"
#include "game/enemies/TargetSupport.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/MaterialCodec.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

void Hit_Helicopter::reflect(Reflector<Hit_Helicopter>& r) {
    r.base<AS_BulletHiter>();
    r.field("healthBar", &Hit_Helicopter::healthBar);
    r.field("blastParticle", &Hit_Helicopter::blastParticle);
    r.field("objectHealth", &Hit_Helicopter::objectHealth);
    r.field("radius", &Hit_Helicopter::radius);
    r.field("power", &Hit_Helicopter::power);
    r.field("objectBlastMaterial", &Hit_Helicopter::objectBlastMaterial);
    r.field("healthDecreaseFactor", &Hit_Helicopter::healthDecreaseFactor);
    r.field("healthBarDecreaseValue", &Hit_Helicopter::healthBarDecreaseValue);
    r.field("healthBarDecreaseValueWidth", &Hit_Helicopter::healthBarDecreaseValueWidth);
    r.op("DamageHeli", &Hit_Helicopter::DamageHeli);
    r.op("BlastObject", &Hit_Helicopter::BlastObject);
    r.op("TakeGunRow", &Hit_Helicopter::TakeGunRow);
    r.op("AssignHealthBarValue", &Hit_Helicopter::AssignHealthBarValue);
}

void Hit_Helicopter::BlastObject() {
    GameObject& heli = vehicle();
    if (HelicopterAi* ai = behaviour()) {
        // Cleared so that a ShakeScreen() call still pending from the last shot hurts nobody;
        // switching the behaviour off then stops its attack routine through onDisable().
        ai->isActive = false;
        ai->setEnabled(false);
    }
    if (blastParticle) blastParticle->setActive(true);
    playSceneSound("rdxBlast");  // the level's explosion sound
    Rigidbody* body = heli.getComponent<Rigidbody>();
    if (body) body->mass = 10;
    if (MeshRenderer* mesh = targets::firstMesh(heli)) mesh->setMaterial(objectBlastMaterial);
    if (body) body->useGravity = true;
    // An Animator left running could go on posing the object against the physics.
    if (auto* animator = heli.getComponent<Animator>()) animator->setEnabled(false);
    if (body) {
        body->interpolation = RigidbodyInterpolation::Interpolate;
        body->addForce({0, -5000, 0});
    } else {
        Log::warn("Hit_Helicopter on '{}': no Rigidbody, so the wreck does not fall", heli.path());
    }
    targets::emptyBar(healthBar.get());
    Transform& t = heli.transform();
    const Vector3 e = t.eulerAngles();
    // Runs once per call, so it tilts by only part of the 20 degrees: at 60 frames a second the
    // factor is about 0.17, or some 3 degrees.
    t.setRotation(Quaternion::lerp(t.rotation(), Quaternion::euler(e.x, e.y, e.z + 20), Time::deltaTime() * 10));
    // Stopping the attack routine doesn't end a slide already under way; without this the tween
    // would keep pulling the wreck towards its hover position.
    Tween::stop(heli);
    targets::countKill(500);
}

}  // namespace vt
