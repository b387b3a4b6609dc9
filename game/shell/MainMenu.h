#pragma once
// MainMenu: the menu page. `currentSceneLoaded` is the page the back key
// returns to from the store or the settings: "Menu" when the menu starts,
// the page's own name when the level selection or the gun shop starts,
// "Settings" when the store is opened from the settings.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class MainMenu : public Behaviour {
public:
    static inline std::string currentSceneLoaded = "Menu";
    static inline Ref<MainMenu> _instance;

    static void reflect(Reflector<MainMenu>& r);

private:
    void start() override;
};

}  // namespace vt
