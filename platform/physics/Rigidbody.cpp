/*
 * Collects pushes on a body for the next physics step and answers questions about its place in the
 * physics world. Forces, torques and blasts end up in addPush, whose checks cover them all, and
 * wait in four vectors split by whether mass or inertia still has to divide them. The world takes
 * the body in on enable and lets it go on disable, and rec_ tells the two states apart. Without
 * rec_, pushes and sleep calls do nothing.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vt {

namespace {

physics_detail::PhysicsWorld& world() { return Engine::current().system<PhysicsSystem>().world(); }

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Rigidbody::onEnable() { world().add(*this); }

// Pending pushes are wiped as well, so a body enabled again later doesn't start with forces queued
// before it left.
void Rigidbody::onDisable() {
    if (rec_) world().remove(*this);
    linearImpulse_ = linearDeltaV_ = angularImpulse_ = angularDeltaV_ = Vector3::zero();
}

void Rigidbody::addPush(Vector3 v, ForceMode mode, Vector3& impulse, Vector3& deltaV) const {
    // A body out of the world, a kinematic one or a broken vector takes no push.
    if (!rec_ || isKinematic || !finite(v)) return;
    const float dt = Time::fixedDeltaTime();
    // The step length is applied at once, leaving two kinds of sum. With a step of 0.02 s, a Force
    // of 10 adds 0.2 to the impulse, which a mass of 2 later turns into 0.1 m/s.
    switch (mode) {
        case ForceMode::Force: impulse += v * dt; break;
        case ForceMode::Impulse: impulse += v; break;
        case ForceMode::VelocityChange: deltaV += v; break;
        case ForceMode::Acceleration: deltaV += v * dt; break;
    }
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) { addPush(force, mode, linearImpulse_, linearDeltaV_); }

void Rigidbody::addRelativeForce(Vector3 force, ForceMode mode) { addForce(transform().rotation() * force, mode); }

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) { addPush(torque, mode, angularImpulse_, angularDeltaV_); }

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    addForce(force, mode);
    // The lever arm runs from the centre of mass to the point, so a force through the centre gives
    // no turn.
    addTorque(Vector3::cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::addExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!rec_ || isKinematic || !finite(explosionPosition)) return;
    const Vector3 centre = worldCenterOfMass();
    // Stays infinite if the body has no colliders, and the distance to the centre of mass then
    // stands in.
    float distance = std::numeric_limits<float>::infinity();
    for (const Collider* c : world().attachedColliders(*this))
        distance = std::min(distance, Vector3::distance(c->closestPoint(explosionPosition), explosionPosition));
    if (!std::isfinite(distance)) distance = Vector3::distance(centre, explosionPosition);

    // Written as a negation so that a NaN radius also reaches everywhere. It keeps zero out of the
    // division below too.
    const bool reachesAll = !(explosionRadius > 0.f);
    if (!reachesAll && distance >= explosionRadius) return;
    // With a radius of 10 and the nearest collider point 4 away, 0.6 of the force is left.
    const float falloff = reachesAll ? 1.f : 1.f - distance / explosionRadius;
    const Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    const Vector3 dir = (centre - from).normalized();
    if (dir.sqrMagnitude() == 0.f) return;  // centred on the body with no lift: no way to push
    addForce(dir * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    if (!rec_) return t.position();
    // The offset is turned but not scaled here.
    return t.position() + t.rotation() * world().centerOfMass(*this);
}

bool Rigidbody::isSleeping() const { return rec_ && world().sleeping(*this); }

void Rigidbody::sleep() {
    if (rec_) world().setSleeping(*this, true);
}

void Rigidbody::wakeUp() {
    if (rec_) world().setSleeping(*this, false);
}

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
    r.field("mass", &Rigidbody::mass);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("freezeRotation", &Rigidbody::freezeRotation);
    r.field("interpolation", &Rigidbody::interpolation);
    r.field("velocity", &Rigidbody::velocity);
    r.field("angularVelocity", &Rigidbody::angularVelocity);
}

}  // namespace vt
