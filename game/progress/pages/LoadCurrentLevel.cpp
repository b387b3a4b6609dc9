#include "game/progress/pages/LoadCurrentLevel.h"

#include "game/progress/pages/LevelSelection.h"
#include "game/shell/BgFade.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

// Long enough for the page cover to fade out first.
constexpr float kLeaveDelay = 0.3f;

}  // namespace

void LoadCurrentLevel::reflect(Reflector<LoadCurrentLevel>& r) {
    r.field("currentLevel", &LoadCurrentLevel::currentLevel);
    r.op("LoadLevel", &LoadCurrentLevel::LoadLevel);
    r.op("LoadNext", &LoadCurrentLevel::LoadNext);
}

void LoadCurrentLevel::LoadLevel() {
    if (currentLevel < 1) {
        Log::error("level button '{}' has no level number ({}); the press is ignored", gameObject().path(),
                   currentLevel);
        return;
    }
    if (LevelSelection::unlockedLevel() < currentLevel) return;  // still locked
    LevelSelection::selectedLevel = currentLevel;
    BgFade::fadeOutCover();
    invoke("LoadNext", kLeaveDelay);
    // The store's back button now returns to the gun shop.
    ButtonCanvasEvents::_isLS = false;
}

void LoadCurrentLevel::LoadNext() { SceneManager::loadScene("GunSelection"); }

}  // namespace vt
