#include "game/level/Pause.h"

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/shell/Visibility.h"
#include "game/shell/Loading.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace vt {

void Pause::reflect(Reflector<Pause>& r) {
    r.field("pausePage", &Pause::pausePage);
    r.op("PauseGame", &Pause::PauseGame);
    r.op("ClosePause", &Pause::ClosePause);
    r.op("LoadHome", &Pause::LoadHome);
    r.op("LoadLoadedLevel", &Pause::LoadLoadedLevel);
}

namespace {

void setHudShown(bool shown) {
    if (GameManager* level = GameManager::_instance.get()) setShown(level->_hud, shown);
}

// The splatter of a hit taken just before the pause would otherwise show again.
void clearBlood() {
    if (HUD* hud = HUD::ofLevel()) hud->ClearBlood();
}

}  // namespace

void Pause::start() { setShown(pausePage, false); }

// Play is on when the HUD shows and time runs: not in an intro, on another
// page, or after the level ended.
bool Pause::inPlay() const {
    const GameManager* level = GameManager::_instance.get();
    if (!level || !level->_hud || !level->_hud->activeInHierarchy()) return false;
    if (GameManager::isLevelComplete || GameManager::isLevelFailed) return false;
    return Time::timeScale() > 0 && !(pausePage && pausePage->activeSelf());
}

// The gamepad's Start (the "pause" button) pauses and resumes; a window
// that loses focus pauses, so nothing happens to the player unseen.
void Pause::update() {
    const bool shown = pausePage && pausePage->activeInHierarchy();
    if (Input::getKeyDown("pause")) {
        if (shown) ClosePause();
        else if (inPlay()) PauseGame();
    } else if (Input::focusLost() && inPlay()) {
        Log::info("the window lost focus: pausing");
        PauseGame();
    }
}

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
    Loading::openScene("Menu");
}

void Pause::LoadLoadedLevel() {
    Time::setTimeScale(1);
    const std::string scene = SceneManager::activeSceneName();
    Log::info("l level name {}", scene);
    Loading::openScene(scene);
}

}  // namespace vt
