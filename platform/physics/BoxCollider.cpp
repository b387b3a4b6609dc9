#include "platform/physics/BoxCollider.h"

namespace vt {

VT_REGISTER_COMPONENT(BoxCollider);

}  // namespace vt
