/*
 * Lets bullets wear a prop's health down and, once wearDownByHit reports it spent, bursts it:
 * particle on, blast material on the mesh, and a push if it has a Rigidbody. LauncherBlast and
 * Hit_Rdx call BlastObject directly and so bypass objectHealth.
 */
#include "game/enemies/Hit_Object.h"

#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/MaterialCodec.h"
#include "platform/visual/MeshRenderer.h"

namespace vt {

void Hit_Object::reflect(Reflector<Hit_Object>& r) {
    r.base<AS_BulletHiter>();
    r.field("blastParticle", &Hit_Object::blastParticle);
    r.field("objectHealth", &Hit_Object::objectHealth);
    r.field("radius", &Hit_Object::radius);
    r.field("power", &Hit_Object::power);
    r.field("objectBlastMaterial", &Hit_Object::objectBlastMaterial);
    r.op("BlastObject", &Hit_Object::BlastObject);
}

void Hit_Object::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (wearDownByHit(hit, bullet, objectHealth)) BlastObject();
}

// Nothing here records that the burst has happened, so a repeat call pushes the body again.
// Without a Rigidbody the particle and material still change.
void Hit_Object::BlastObject() {
    if (blastParticle) blastParticle->setActive(true);
    Rigidbody* body = getComponent<Rigidbody>();
    if (body) {
        body->mass = 100;
        body->addExplosionForce(radius, transform().position(), power, 3);
    }
    if (auto* mesh = getComponent<MeshRenderer>()) mesh->setMaterial(objectBlastMaterial);
    if (body) body->addForce({0, 1000, 0});
    else Log::warn("Hit_Object on '{}': no Rigidbody, so the prop is not thrown", gameObject().path());
}

}  // namespace vt
