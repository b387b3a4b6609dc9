#include "platform/physics/SphereCollider.h"

namespace vt {

}  // namespace vt
