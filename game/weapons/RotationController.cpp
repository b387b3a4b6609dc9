#include "game/weapons/RotationController.h"

namespace vt {

VT_REGISTER_COMPONENT(RotationController);

}  // namespace vt
