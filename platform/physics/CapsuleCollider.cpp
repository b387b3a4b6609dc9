#include "platform/physics/CapsuleCollider.h"

namespace vt {

}  // namespace vt
