#include "platform/physics/BoxCollider.h"

namespace vt {

}  // namespace vt
