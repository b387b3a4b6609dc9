#pragma once
// CapsuleCollider: a cylinder with half-sphere ends, `height` long overall
// (ends included) along the local axis `direction` (0 = X, 1 = Y, 2 = Z).
// The axis scale stretches the height; the larger of the other two scales
// the radius. A height below twice the radius leaves a sphere.

#include "platform/physics/Collider.h"

namespace vt {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ColliderShape shape() const override { return ColliderShape::Capsule; }

    static void reflect(Reflector<CapsuleCollider>& r);
};

}  // namespace vt
