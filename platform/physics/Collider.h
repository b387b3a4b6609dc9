#pragma once
// Collider: the base of the shapes that take part in physics — ray casts,
// triggers, contacts and rigid bodies. A collider joins the physics world
// while it is enabled and its object is active in the hierarchy; the world
// scale of its transform applies to its shape, and `center` is an offset in
// the object's local space. It belongs to the nearest Rigidbody on its own
// object or up its parents; without one it is static.
//
// Every field may be changed at any time; the change reaches the physics
// world before the next query or step.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/RaycastHit.h"

namespace vt {

class Rigidbody;
namespace physics_detail {
class PhysicsWorld;
struct ColliderRec;
}  // namespace physics_detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
public:
    // A trigger reports overlaps (onTriggerEnter/Stay/Exit) and pushes nothing.
    bool isTrigger = false;
    Vector3 center;
    // Ground, for game rules that treat terrain hits differently.
    bool isTerrain = false;

    virtual ColliderShape shape() const = 0;

    // The rigid body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape, from the current transform.
    Bounds bounds() const;
    // The point of the shape nearest to `position` (itself when inside).
    Vector3 closestPoint(Vector3 position) const;
    // A ray against this collider alone (layers aside); false when this
    // collider is not in the physics world or the ray misses it.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    static void reflect(Reflector<Collider>& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::ColliderRec* rec_ = nullptr;  // set while in the physics world
    uint64_t serial_ = 0;                         // order of first joining; breaks ties
};

}  // namespace vt
