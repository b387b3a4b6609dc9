/*
 * Describes the box to a Reflector: its Collider base, then its size.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Registry.h"

namespace vt {

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
    r.base<Collider>();
    r.field("size", &BoxCollider::size);
}

}  // namespace vt
