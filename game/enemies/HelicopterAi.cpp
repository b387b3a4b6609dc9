#include "game/enemies/HelicopterAi.h"

namespace vt {

VT_REGISTER_COMPONENT(HelicopterAi);

void HelicopterAi::reflect(Reflector<HelicopterAi>& r) { r.field("isActive", &HelicopterAi::isActive); }

void HelicopterAi::start() { isActive = true; }

}  // namespace vt
