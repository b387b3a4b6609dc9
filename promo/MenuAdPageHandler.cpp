#include "promo/MenuAdPageHandler.h"

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace vt {

void MenuAdPageHandler::reflect(Reflector<MenuAdPageHandler>& r) {
    r.field("MenuAdImgNew", &MenuAdPageHandler::MenuAdImgNew);
    r.statics("instance", &instance);
}

void MenuAdPageHandler::awake() { instance = this; }

void MenuAdPageHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace vt
