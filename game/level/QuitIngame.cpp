#include "game/level/QuitIngame.h"

#include "game/level/GameManager.h"
#include "game/shell/Loading.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace vt {

void QuitIngame::reflect(Reflector<QuitIngame>& r) {
    r.field("quitIsShowing", &QuitIngame::quitIsShowing);
    r.field("quitPage", &QuitIngame::quitPage);
    r.op("ShowPage", &QuitIngame::ShowPage);
    r.op("HidePage", &QuitIngame::HidePage);
    r.op("Navigate", &QuitIngame::Navigate);
    r.op("QuitApp", &QuitIngame::QuitApp);
}

void QuitIngame::start() { invoke("HidePage", 0.1f); }

// Runs at time scale 0 too, so the back key also closes the page.
void QuitIngame::update() {
    if (Input::getKeyDown("back")) Navigate();
}

void QuitIngame::Navigate() {
    if (quitIsShowing) HidePage();
    else ShowPage();
}

void QuitIngame::ShowPage() {
    GameManager::switchSwipeAiming(false);
    Time::setTimeScale(0);
    if (quitPage) quitPage->setActive(true);
    quitIsShowing = true;
}

// Aiming comes back only if this page took it away: the hide at scene start
// must not switch it on behind the intro panels or the tutorial's swipe help.
void QuitIngame::HidePage() {
    const bool wasShowing = quitIsShowing;
    Time::setTimeScale(1);
    if (quitPage) quitPage->setActive(false);
    quitIsShowing = false;
    if (wasShowing) GameManager::switchSwipeAiming(true);
}

void QuitIngame::QuitApp() {
    Time::setTimeScale(1);
    Loading::openScene("Menu");
}

}  // namespace vt
