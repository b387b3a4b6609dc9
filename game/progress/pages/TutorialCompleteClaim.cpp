#include "game/progress/pages/TutorialCompleteClaim.h"

#include <string>

#include "game/progress/pages/LevelSelection.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void TutorialCompleteClaim::reflect(Reflector<TutorialCompleteClaim>& r) {
    r.field("claimParticle", &TutorialCompleteClaim::claimParticle);
    r.statics("_instance", &_instance);
    r.statics("claimPopUpIshowing", &claimPopUpIshowing);
    r.op("ClaimReward", &TutorialCompleteClaim::ClaimReward);
}

namespace {

constexpr int kTutorialReward = 500;

void showCoins(int total) {
    LevelSelection* page = LevelSelection::_instance.get();
    if (page && page->totalCoinsTxt) page->totalCoinsTxt->text = std::to_string(total);
}

}  // namespace

void TutorialCompleteClaim::start() { _instance = this; }

// The flag says this pop-up shows: with its page gone, nothing shows, and
// the next page's back key must not claim through it.
void TutorialCompleteClaim::onDestroy() { claimPopUpIshowing = false; }

bool TutorialCompleteClaim::OnBackKey() {
    if (!claimPopUpIshowing) return false;
    ClaimReward();
    return true;
}

void TutorialCompleteClaim::ClaimReward() {
    // The reward is paid once: a second claim (a double tap before the pop-up
    // is gone) only closes the pop-up.
    const bool alreadyClaimed = keys::rewardClaimed.get() == 1;
    keys::rewardClaimed.set(1);
    if (claimParticle) claimParticle->setActive(true);
    if (alreadyClaimed) {
        Log::warn("the tutorial reward was already claimed; not paid again");
    } else {
        wallet::credit(keys::totalMoney, kTutorialReward);
    }
    showCoins(keys::totalMoney.get());
    gameObject().setActive(false);
    claimPopUpIshowing = false;
}

}  // namespace vt
