#pragma once
// RaycastHit: where a ray met a collider. The references read null once
// their target is destroyed, so a hit can be kept and handed on safely.

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace vt {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;            // unit, facing back towards the ray's origin side
    float distance = 0.f;      // from the ray's origin, along its direction
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider is attached to, if any
    Ref<Transform> transform;  // the rigid body's transform, else the collider's
    int triangleIndex = -1;    // mesh colliders: the triangle hit
};

}  // namespace vt
