#include "game/weapons/CurrentGunHandling.h"

namespace vt {

VT_REGISTER_COMPONENT(CurrentGunHandling);

}  // namespace vt
