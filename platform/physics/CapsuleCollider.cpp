/*
 * Describes the capsule to a Reflector: the Collider base first, then its radius, height and axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Registry.h"

namespace vt {

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
    r.base<Collider>();
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
    r.field("direction", &CapsuleCollider::direction);
}

}  // namespace vt
