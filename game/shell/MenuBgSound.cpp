#include "game/shell/MenuBgSound.h"

#include "platform/core/Core.h"

namespace vt {

void MenuBgSound::reflect(Reflector<MenuBgSound>& r) { r.statics("created", &created); }

void MenuBgSound::awake() {
    if (created) {
        // Switched off first, so that its music starter never plays it in the
        // frame before it goes.
        gameObject().setActive(false);
        destroy(gameObject());
        return;
    }
    created = true;
    kept_ = true;
    dontDestroyOnLoad(gameObject());
}

void MenuBgSound::onSceneLoaded(const std::string& sceneName) {
    if (sceneName != "Loading" || !kept_) return;
    created = false;
    kept_ = false;
    destroy(gameObject());
}

// Removed some other way (the engine shutting down), the next menu page still gets its music.
void MenuBgSound::onDestroy() {
    if (kept_) created = false;
}

}  // namespace vt
