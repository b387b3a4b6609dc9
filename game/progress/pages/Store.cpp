/*
 * Puts the stored coin total on the page's label at start, and again once a rewarded video has
 * paid through a callback that may outlive the page.
 */
#include "game/progress/pages/Store.h"

#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"

namespace vt {

void Store::reflect(Reflector<Store>& r) {
    r.field("totalMoneyTxt", &Store::totalMoneyTxt);
    r.op("ShowVideo1", &Store::ShowVideo1);
}

void Store::start() { showBalance(); }

void Store::showBalance() {
    if (totalMoneyTxt) totalMoneyTxt->text = std::to_string(keys::totalMoney.get());
}

void Store::ShowVideo1() {
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        Log::warn("store: no ad scheduler is running; no video to offer");
        return;
    }
    // The callback holds a Ref rather than a bare this, so it can test whether the page still
    // exists.
    const Ref<Store> page(this);
    ads->ShowRewardVideoWithCallback([page](bool rewarded) {
        if (!rewarded) {
            Log::info("store: the video was not watched to the end; nothing is paid");
            return;
        }
        // Watched is earned, whether or not the player is still on the page.
        wallet::credit(keys::totalMoney, kVideoCoins);
        // Must follow the credit, since showBalance rereads the stored total: 250 coins now show
        // as 350.
        if (page) page->showBalance();
    });
}

}  // namespace vt
