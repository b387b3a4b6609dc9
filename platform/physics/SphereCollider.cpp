#include "platform/physics/SphereCollider.h"

namespace vt {

VT_REGISTER_COMPONENT(SphereCollider);

}  // namespace vt
