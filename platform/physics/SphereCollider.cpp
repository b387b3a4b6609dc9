/*
 * Registers the ball's radius after the fields of the base collider.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Registry.h"

namespace vt {

void SphereCollider::reflect(Reflector<SphereCollider>& r) {
    r.base<Collider>();
    r.field("radius", &SphereCollider::radius);
}

}  // namespace vt
