#include "game/shell/NavigateBack.h"

#include <algorithm>
#include <vector>

#include "game/shell/MainMenu.h"
#include "game/shell/QuitPage.h"
#include "platform/core/Core.h"
#include "platform/input/BackKeyHandler.h"
#include "platform/input/Input.h"

namespace vt {

namespace {

const std::string kMenuScene = "Menu";

void toggleQuitPage() {
    QuitPage* quitPage = findObjectOfType<QuitPage>();
    if (!quitPage) {
        Log::warn("back key: the menu has no quit page to toggle");
        return;
    }
    quitPage->CheckQuit();
}

}  // namespace

void NavigateBack::reflect(Reflector<NavigateBack>& r) {
    r.op("OnBackPressed", &NavigateBack::OnBackPressed);
    r.statics("instance", &instance);
}

void NavigateBack::awake() {
    // The first scene can open again; the one that came first keeps serving.
    if (instance && instance.get() != this) {
        destroy(gameObject());
        return;
    }
    instance = this;
    dontDestroyOnLoad(gameObject());
}

void NavigateBack::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void NavigateBack::update() {
    if (Input::getKeyDown("back")) OnBackPressed();
}

bool NavigateBack::closeOpenPopUp() {
    std::vector<BackKeyHandler*> open = findObjectsOfType<BackKeyHandler>();
    std::stable_sort(open.begin(), open.end(), [](const BackKeyHandler* a, const BackKeyHandler* b) {
        return a->backKeyPriority() > b->backKeyPriority();
    });
    for (BackKeyHandler* handler : open)
        if (handler->OnBackKey()) return true;
    return false;
}

std::string NavigateBack::returnPage(const std::string& scene) {
    const std::string& back = MainMenu::currentSceneLoaded;
    // The store opened from the settings leaves "Settings" behind; from the
    // settings that would reload the settings for ever. The menu is always
    // a way on.
    if (back.empty() || back == scene) return kMenuScene;
    return back;
}

void NavigateBack::OnBackPressed() {
    const std::string scene = SceneManager::activeSceneName();
    const bool menu = scene == "Menu" || scene == "menu";
    const bool storeOrSettings = scene == "Store" || scene == "Settings";
    const bool selection = scene == "LevelSelection" || scene == "GunSelection";
    const bool result = scene == "LevelCompleted" || scene == "LevelFailed";
    // Levels, tutorials and the loading scene answer the back key themselves, or not at all.
    if (!menu && !storeOrSettings && !selection && !result) return;

    if (closeOpenPopUp()) return;
    if (menu) toggleQuitPage();
    else if (storeOrSettings) SceneManager::loadScene(returnPage(scene));
    else if (scene == "LevelSelection") SceneManager::loadScene(kMenuScene);
    else SceneManager::loadScene("LevelSelection");
}

}  // namespace vt
