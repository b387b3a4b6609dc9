#pragma once
// SphereCollider: a ball around `center`. A non-uniform scale uses its
// largest axis, so the shape stays a sphere.

#include "platform/physics/Collider.h"

namespace vt {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }

    static void reflect(Reflector<SphereCollider>& r);
};

}  // namespace vt
