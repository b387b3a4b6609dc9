#include "game/shell/MainMenu.h"

#include "platform/core/Registry.h"

namespace vt {

void MainMenu::reflect(Reflector<MainMenu>& r) {
    r.statics("currentSceneLoaded", &currentSceneLoaded);
    r.statics("_instance", &_instance);
}

void MainMenu::start() {
    currentSceneLoaded = "Menu";
    _instance = this;
}

}  // namespace vt
