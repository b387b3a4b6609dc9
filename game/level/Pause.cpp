#include "game/level/Pause.h"

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/shell/Loading.h"
#include "platform/core/Core.h"

namespace vt {

VT_REGISTER_COMPONENT(Pause);

void Pause::reflect(Reflector<Pause>& r) {
    r.field("pausePage", &Pause::pausePage);
    r.op("PauseGame", &Pause::PauseGame);
    r.op("ClosePause", &Pause::ClosePause);
    r.op("LoadHome", &Pause::LoadHome);
    r.op("LoadLoadedLevel", &Pause::LoadLoadedLevel);
}

namespace {

void setShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setHudShown(bool shown) {
    if (GameManager* level = GameManager::_instance.get()) setShown(level->_hud, shown);
}

// The splatter of a hit taken just before the pause would otherwise show again.
void clearBlood() {
    HUD* hud = HUD::_instance.get();
    if (!hud)
        if (GameManager* level = GameManager::_instance.get())
            hud = level->_hud ? level->_hud->getComponentInChildren<HUD>(true) : nullptr;
    if (hud) hud->ClearBlood();
}

void loadThroughLoading(const std::string& scene) {
    Loading::nextlevel = scene;
    SceneManager::loadScene("Loading");
}

}  // namespace

void Pause::start() { setShown(pausePage, false); }

void Pause::PauseGame() {
    GameManager::switchSwipeAiming(false);
    setHudShown(false);
    setShown(pausePage, true);
    Time::setTimeScale(0);
}

void Pause::ClosePause() {
    Time::setTimeScale(1);
    setShown(pausePage, false);
    setHudShown(true);
    clearBlood();
    GameManager::switchSwipeAiming(true);
}

void Pause::LoadHome() {
    Time::setTimeScale(1);
    loadThroughLoading("Menu");
}

void Pause::LoadLoadedLevel() {
    Time::setTimeScale(1);
    const std::string scene = SceneManager::activeSceneName();
    Log::info("l level name {}", scene);
    loadThroughLoading(scene);
}

}  // namespace vt
