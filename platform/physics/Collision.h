#pragma once
// Collision: what a component's onCollisionEnter/Exit learns about a contact
// between two solid colliders. Seen from the receiving side: `collider` is
// the other one, and normals point away from it.

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace vt {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;           // unit, from the other collider towards this one
    float separation = 0.f;   // negative while the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // its rigid body, if any
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Transform> transform;    // its rigid body's transform, else its own
    std::vector<ContactPoint> contacts;  // empty on exit
    // The other side's velocity minus this side's, from just before the step
    // that made the contact (for enter) or the current one (for exit).
    Vector3 relativeVelocity;
};

}  // namespace vt
