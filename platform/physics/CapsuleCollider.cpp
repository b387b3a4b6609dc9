#include "platform/physics/CapsuleCollider.h"

namespace vt {

VT_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace vt
