#pragma once
// MenuBgSound: the menu music object. The first one made survives scene
// loads, so the music runs on unbroken from page to page; the copies the
// next pages bring are removed at once. When the loading scene opens (on the
// way to a level) it goes, and the next menu page that holds one starts it
// again.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class MenuBgSound : public Behaviour {
public:
    static inline bool created = false;  // a menu music object is alive

    void onSceneLoaded(const std::string& sceneName) override;

    static void reflect(Reflector<MenuBgSound>& r);

private:
    void awake() override;
    void onDestroy() override;
    bool kept_ = false;  // this is the object `created` stands for
};

}  // namespace vt
