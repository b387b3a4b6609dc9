#pragma once
// BoxCollider: a box of `size` (before the transform's scale) around `center`.

#include "platform/physics/Collider.h"

namespace vt {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    ColliderShape shape() const override { return ColliderShape::Box; }

    static void reflect(Reflector<BoxCollider>& r);
};

}  // namespace vt
