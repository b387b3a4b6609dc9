#include "game/shell/ExitPopHandler.h"

#include "platform/core/Core.h"
#include "platform/services/Reachability.h"
#include "platform/tween/Tween.h"
#include "promo/AdManager.h"

namespace vt {

void ExitPopHandler::reflect(Reflector<ExitPopHandler>& r) {
    r.field("ExitInNoNet", &ExitPopHandler::ExitInNoNet);
    r.field("PopUp", &ExitPopHandler::PopUp);
    r.field("YesBtn", &ExitPopHandler::YesBtn);
    r.field("NoBtn", &ExitPopHandler::NoBtn);
    r.field("isNativeExtiOpened", &ExitPopHandler::isNativeExtiOpened);
    r.statics("instance", &instance);
    r.op("Open", &ExitPopHandler::Open);
    r.op("YesClick", &ExitPopHandler::YesClick);
    r.op("NoClick", &ExitPopHandler::NoClick);
    r.op("BackKeyPressed", &ExitPopHandler::BackKeyPressed);
}

void ExitPopHandler::start() {
    instance = this;
    if (ExitInNoNet) ExitInNoNet->setActive(false);
    isNativeExtiOpened = false;
}

void ExitPopHandler::Open() {
    if (ExitInNoNet) ExitInNoNet->setActive(true);
    isNativeExtiOpened = true;
    if (PopUp) {
        PopUp->transform().setLocalPosition(Vector3::zero());
        Tween::moveFrom(*PopUp, tweenArgs().y(1000).time(0.4f).ease("spring").local(true));
    }
    const std::pair<Ref<GameObject>, float> buttons[] = {{YesBtn, 0.4f}, {NoBtn, 0.5f}};
    for (const auto& [button, delay] : buttons) {
        if (!button) continue;
        button->transform().setLocalScale(Vector3::one());
        Tween::scaleFrom(*button, tweenArgs().scale(Vector3::zero()).time(0.5f).delay(delay).ease("spring"));
    }
}

void ExitPopHandler::NoClick() {
    if (ExitInNoNet) ExitInNoNet->setActive(false);
    isNativeExtiOpened = false;
}

// On a phone: the task goes to the background and the activity finishes.
// Here both end the run cleanly.
void ExitPopHandler::YesClick() {
    Log::info("exit confirmed");
    Engine::current().requestQuit();
}

void ExitPopHandler::BackKeyPressed() {
    AdManager* scheduler = AdManager::instance.get();
    // A web page that is up takes the press even offline: it must be closable.
    if (!Reachability::isReachable() && !(scheduler && scheduler->IsWebViewShowing())) {
        if (isNativeExtiOpened) NoClick();
        else Open();
        return;
    }
    if (isNativeExtiOpened) {
        NoClick();
        return;
    }
    if (scheduler && !scheduler->ExitLink.empty()) {
        Log::info("exit: the back press goes to the exit page for the web view");
        scheduler->WebViewBackPressed();
        return;
    }
    Open();
}

// The menu's back key toggles its quit page; this pop-up takes the press
// only when it is open, when a web page of ours is up (it must be closable),
// or when online with an exit page to hand over to. Anything else is the quit
// page's, so the two never open at once.
bool ExitPopHandler::OnBackKey() {
    const AdManager* scheduler = AdManager::instance.get();
    const bool webView = scheduler && scheduler->IsWebViewShowing();
    const bool exitPage = scheduler && !scheduler->ExitLink.empty() && Reachability::isReachable();
    if (!isNativeExtiOpened && !webView && !exitPage) return false;
    BackKeyPressed();
    return true;
}

}  // namespace vt
