#include "game/shell/QuitPage.h"

#include "platform/core/Core.h"

namespace vt {

void QuitPage::reflect(Reflector<QuitPage>& r) {
    r.field("quitPage", &QuitPage::quitPage);
    r.field("quitIsShowing", &QuitPage::quitIsShowing);
    r.op("CheckQuit", &QuitPage::CheckQuit);
    r.op("ShowPage", &QuitPage::ShowPage);
    r.op("HidePage", &QuitPage::HidePage);
    r.op("QuitApp", &QuitPage::QuitApp);
}

void QuitPage::start() { HidePage(); }

void QuitPage::CheckQuit() {
    if (quitIsShowing) HidePage();
    else ShowPage();
}

void QuitPage::ShowPage() {
    if (quitPage) quitPage->transform().setLocalScale(Vector3::one());
    quitIsShowing = true;
}

void QuitPage::HidePage() {
    if (quitPage) quitPage->transform().setLocalScale(Vector3::zero());
    quitIsShowing = false;
}

// Ends the run the way closing the window does: the frame finishes and the
// preferences are committed.
void QuitPage::QuitApp() {
    Log::info("quit from the quit page");
    Engine::current().requestQuit();
}

}  // namespace vt
