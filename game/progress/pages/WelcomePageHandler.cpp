#include "game/progress/pages/WelcomePageHandler.h"

#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"
#include "promo/ServicesGlue.h"

namespace vt {

void WelcomePageHandler::reflect(Reflector<WelcomePageHandler>& r) {
    r.field("PopUp", &WelcomePageHandler::PopUp);
    r.field("ClaimBtn", &WelcomePageHandler::ClaimBtn);
    r.field("giftText", &WelcomePageHandler::giftText);
    r.statics("instance", &instance);
    r.op("Open", &WelcomePageHandler::Open);
    r.op("Close", &WelcomePageHandler::Close);
    r.op("claimBtnClick", &WelcomePageHandler::claimBtnClick);
    r.op("Acceptbuttonclicked", &WelcomePageHandler::Acceptbuttonclicked);
    r.op("Closeappclicked", &WelcomePageHandler::Closeappclicked);
    r.op("Termsbuttonclicked", &WelcomePageHandler::Termsbuttonclicked);
    r.op("Privacypolicyclicked", &WelcomePageHandler::Privacypolicyclicked);
}

namespace {

constexpr Color kClaimedColor{0.32f, 0.35f, 0.4f, 1};

int giftCoins() { return AdManager::instance ? AdManager::instance->WelcomeGiftReward : 0; }

}  // namespace

void WelcomePageHandler::awake() {
    // A copy in the first scene opened again goes with its scheduler copy; the page that came first stays.
    if (!instance) instance = this;
    if (const Image* face = ClaimBtn ? ClaimBtn->getComponent<Image>() : nullptr) claimColor_ = face->color;
    gameObject().setActive(false);
}

void WelcomePageHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void WelcomePageHandler::showGift() {
    if (giftText) giftText->text = "+" + std::to_string(giftCoins()) + " COINS";
    // A claim made in an earlier run still counts: the gift is once per install.
    showClaimable(!keys::WelcomeGiftClaimed.exists());
}

// A claimed gift shows as such: the button greys out and says so.
void WelcomePageHandler::showClaimable(bool claimable) {
    if (!ClaimBtn) return;
    ClaimBtn->interactable = claimable;
    if (Image* face = ClaimBtn->getComponent<Image>()) face->color = claimable ? claimColor_ : kClaimedColor;
    if (Text* label = ClaimBtn->getComponentInChildren<Text>(true)) label->text = claimable ? "CLAIM" : "CLAIMED";
}

bool WelcomePageHandler::IsShowing() const { return gameObject().activeInHierarchy(); }

void WelcomePageHandler::Open() {
    gameObject().setActive(true);
    showGift();
    if (!PopUp) return;
    PopUp->transform().setLocalPosition({0, 0, 0});
    Tween::moveFrom(*PopUp, tweenArgs().y(1000).time(0.4f).ease("spring").local(true));
}

void WelcomePageHandler::Close() {
    gameObject().setActive(false);
    if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

// The reward grant of the coin pop-up does not exist yet, so the coins go
// straight to the balance.
void WelcomePageHandler::claimBtnClick() {
    if (keys::WelcomeGiftClaimed.exists()) {
        Log::warn("the welcome gift was already claimed on this install; not paid again");
    } else {
        keys::WelcomeGiftClaimed.mark();
        wallet::credit(keys::totalMoney, giftCoins());
    }
    showClaimable(false);
    Close();
}

void WelcomePageHandler::Acceptbuttonclicked() {
    keys::IsGotWelcomeGift.set(true);
    Close();
}

// A desktop run has no task to send to the background: the run ends.
void WelcomePageHandler::Closeappclicked() {
    if (FlurryHandler::Instance) FlurryHandler::Instance->SetCloseAppEvent();
    Engine::current().requestQuit();
}

void WelcomePageHandler::Termsbuttonclicked() {
    if (AdManager::instance) AdManager::instance->Termsofserviceuttonfunction();
}

void WelcomePageHandler::Privacypolicyclicked() {
    if (AdManager::instance) AdManager::instance->Privacypolicybuttonfunction();
}

bool WelcomePageHandler::OnBackKey() {
    if (!gameObject().activeInHierarchy()) return false;
    Close();
    return true;
}

}  // namespace vt
