#include "promo/MenuAdPageHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/services/OverlayPause.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "promo/AdManager.h"

namespace vt {

namespace {

// The "spring" ease of the tween library, so the control settles the way the other pop-ups' do.
float springEase(float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float s = (std::sin(t * 3.14159265f * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f) + t) * (1.f + 1.2f * (1.f - t));
    return s;
}

}  // namespace

void MenuAdPageHandler::reflect(Reflector<MenuAdPageHandler>& r) {
    r.field("MenuAdImgNew", &MenuAdPageHandler::MenuAdImgNew);
    r.field("MenuAdImg", &MenuAdPageHandler::MenuAdImg);
    r.field("CloseBtn", &MenuAdPageHandler::CloseBtn);
    r.field("Page", &MenuAdPageHandler::Page);
    r.field("OpenedMenuAdIndex", &MenuAdPageHandler::OpenedMenuAdIndex);
    r.op("Open", &MenuAdPageHandler::Open);
    r.op("MenuAdClick", &MenuAdPageHandler::MenuAdClick);
    r.op("Close", &MenuAdPageHandler::Close);
    r.statics("instance", &instance);
}

void MenuAdPageHandler::awake() {
    if (!instance) instance = this;
    if (Page) Page->setActive(false);
}

void MenuAdPageHandler::onDestroy() {
    if (pausing_) OverlayPause::release();
    pausing_ = false;
    if (instance.get() == this) instance.reset();
}

void MenuAdPageHandler::Open() {
    AdManager* ads = AdManager::instance.get();
    if (!ads || showing_) return;
    OpenedMenuAdIndex = ads->CurrentMenuAdIndex;
    ads->IsMenuadloaded = true;
    startRoutine(appear(ads->menuAdDelay));
}

Routine MenuAdPageHandler::appear(float delay) {
    co_await wait(delay);
    if (!AdManager::instance || !AdManager::instance->IsMenuadloaded || showing_) co_return;
    showing_ = true;
    closeAsked_ = false;
    shownFor_ = 0;
    if (Page) Page->setActive(true);
    // The game is paused under the page, so the fade runs in real time.
    if (MenuAdImg) {
        MenuAdImg->crossFadeAlpha(0, 0, true);
        MenuAdImg->crossFadeAlpha(1, 1, true);
    }
    if (CloseBtn) CloseBtn->transform().setLocalScale({0, 0, 0});
    if (!pausing_) OverlayPause::hold();
    pausing_ = true;
    EventLog::record("ads.houseAd.open", {{"index", OpenedMenuAdIndex}});
}

void MenuAdPageHandler::update() {
    if (!showing_) return;
    shownFor_ += Time::unscaledDeltaTime();
    if (CloseBtn) {
        const float t = (shownFor_ - kCloseDelay) / kCloseGrow;
        const float s = t <= 0 ? 0 : t >= 1 ? 1 : springEase(t);
        CloseBtn->transform().setLocalScale({s, s, 1});
    }
    if (Input::getKeyDown("back")) closeAsked_ = true;
}

// Closing waits for the end of the frame, so the press that closed it is not
// also taken by the page under it.
void MenuAdPageHandler::lateUpdate() {
    if (showing_ && closeAsked_) Close();
}

bool MenuAdPageHandler::OnBackKey() {
    if (!showing_) return false;
    closeAsked_ = true;
    return true;
}

void MenuAdPageHandler::MenuAdClick() {
    AdManager* ads = AdManager::instance.get();
    // The index was taken when the page opened; a list replaced since may be shorter.
    if (ads && OpenedMenuAdIndex >= 0 && OpenedMenuAdIndex < static_cast<int>(ads->MenuAdLinkTo.size())) {
        UrlOpener::open(ads->MenuAdLinkTo[static_cast<size_t>(OpenedMenuAdIndex)]);
    } else {
        Log::warn("house ad {} has no link; nothing opened", OpenedMenuAdIndex);
    }
    Close();
}

void MenuAdPageHandler::Close() {
    AdManager* ads = AdManager::instance.get();
    if (ads) {
        ads->SetCurrentMenuAdIndex();  // the next visit shows the next house ad
        ads->IsMenuadloaded = false;
    }
    const bool wasShowing = showing_;
    showing_ = false;
    closeAsked_ = false;
    if (Page) Page->setActive(false);
    if (pausing_) OverlayPause::release();
    pausing_ = false;
    if (wasShowing) EventLog::record("ads.houseAd.close");
}

}  // namespace vt
