#include "game/progress/completion/GiftPage.h"

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/progress/completion/FreeGiftTimer.h"
#include "game/progress/completion/LevelComplete.h"
#include "platform/core/Core.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace vt {

void GiftPage::reflect(Reflector<GiftPage>& r) {
    r.field("giftText", &GiftPage::giftText);
    r.field("randomCoins", &GiftPage::randomCoins);
    r.op("ClaimReward", &GiftPage::ClaimReward);
    r.op("PutAway", &GiftPage::PutAway);
}

namespace {

// The gift is this many fives: 50 to 195 coins.
constexpr int kFewestFives = 10;
constexpr int kMostFives = 39;
constexpr int kCoinStep = 5;

TweenArgs slide(float y) { return tweenArgs().y(y).time(GiftPage::kSlideTime).ease("easeOutExpo").local(true); }

}  // namespace

std::string GiftPage::claimedText(int coins) {
    return "Congratulations! \n You Earned \n" + std::to_string(coins) +
           " Free Coins \n (keep playing to earn free coins \n every 10 minutes)";
}

void GiftPage::awake() {
    if (giftText) offerText_ = giftText->text;
}

void GiftPage::onEnable() { slideIn(); }

void GiftPage::slideIn() {
    if (giftText && !offerText_.empty()) giftText->text = offerText_;
    Tween::moveTo(gameObject(), slide(0));
}

void GiftPage::PutAway() { gameObject().setActive(false); }

void GiftPage::ClaimReward() {
    // Paid only while a gift waits: the flag goes first, so a second press
    // while the pop-up slides away pays nothing.
    if (!FreeGiftTimer::FreeGiftWon) {
        Log::info("no free gift is waiting; the claim pays nothing");
        return;
    }
    FreeGiftTimer::FreeGiftWon = false;
    randomCoins = Random::range(kFewestFives, kMostFives + 1);
    const int coins = randomCoins * kCoinStep;
    wallet::credit(keys::totalMoney, coins);
    if (giftText) giftText->text = claimedText(coins);
    // Switched off once away, so its shade no longer covers the top of the page.
    Tween::moveTo(gameObject(), slide(kHiddenY).onComplete("PutAway"));
    if (LevelComplete::_instance && LevelComplete::_instance->totalMoneyTxt)
        LevelComplete::_instance->totalMoneyTxt->text = std::to_string(keys::totalMoney.get());
}

bool GiftPage::OnBackKey() {
    if (!FreeGiftTimer::FreeGiftWon) return false;
    ClaimReward();
    return true;
}

}  // namespace vt
