#pragma once
// Rigidbody: puts its object under the physics simulation. The colliders on
// the object and on children without a body of their own make up its shape;
// its centre of mass is their volume-weighted centre. After each physics
// step a dynamic body writes its pose to the transform and its velocities to
// `velocity` and `angularVelocity`; a kinematic body follows its transform
// instead and pushes dynamic bodies out of the way.
//
// Every field may be set at any time (`rb.velocity = ...`, `rb.mass = 10`);
// the change reaches the simulation before the next step. Forces added with
// addForce and friends act during the next physics step and are then spent.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace vt {

namespace physics_detail {
class PhysicsWorld;
struct BodyRec;
}  // namespace physics_detail

// How addForce and addTorque read their vector, as the change in velocity
// over the next step of length Δt for mass m:
//   Force           Δv = F·Δt/m      (a push lasting one step)
//   Impulse         Δv = F/m
//   VelocityChange  Δv = F           (mass ignored)
//   Acceleration    Δv = F·Δt        (mass ignored)
// Torques read the same way with the inertia tensor in place of m.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Kept for the renderer, which may smooth a body's drawn pose between steps;
// the simulation itself does not change with it.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
public:
    float mass = 1.f;          // kilograms; kept above 1e-7
    float drag = 0.f;          // each step, velocity × 1 / (1 + drag·Δt)
    float angularDrag = 0.05f; // the same for angular velocity
    bool useGravity = true;    // Physics::gravity applies
    bool isKinematic = false;  // moved by its transform, not by forces
    bool freezeRotation = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    Vector3 velocity;          // metres per second, of the centre of mass
    Vector3 angularVelocity;   // radians per second, world axes

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the push of addForce plus the turn it gives
    // about the centre of mass.
    void addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A blast of `explosionForce` at `explosionPosition`: it pushes the centre
    // of mass away from a point `upwardsModifier` below the blast (so bodies
    // also lift, even one the blast is centred on) and weakens linearly to
    // nothing at `explosionRadius`, measured to the nearest point of the
    // body's colliders. A radius of 0 or less reaches everywhere at full force.
    void addExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    // Centre of mass in world space (the transform's position while the body
    // is out of the physics world).
    Vector3 worldCenterOfMass() const;
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    static void reflect(Reflector<Rigidbody>& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics_detail::PhysicsWorld;

    // Pending pushes for the next step, split by whether mass divides them.
    Vector3 linearImpulse_;    // N·s; Δv = this / m
    Vector3 linearDeltaV_;     // m/s
    Vector3 angularImpulse_;   // N·m·s; Δω = I⁻¹ · this
    Vector3 angularDeltaV_;    // rad/s
    // What the simulation last wrote to velocity / angularVelocity, so that
    // a value set by game code can be told apart.
    Vector3 writtenVelocity_;
    Vector3 writtenAngularVelocity_;
    physics_detail::BodyRec* rec_ = nullptr;  // set while in the physics world
    uint64_t serial_ = 0;

    void addPush(Vector3 v, ForceMode mode, Vector3& impulse, Vector3& deltaV) const;
};

}  // namespace vt
