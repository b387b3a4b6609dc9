#pragma once
// The pop-ups the scheduler opens itself. They are game pages, which the
// promotion layer may not know; it only needs these small faces of them,
// found among the children of its own object (they live for the whole run).

#include "promo/AdManager.h"

namespace vt {

// The first-start welcome page; it calls AdManager::LoadFirstScene when it closes.
class WelcomePopUp {
public:
    virtual ~WelcomePopUp() = default;
    virtual void Open() = 0;
    virtual bool IsShowing() const = 0;
};

// The watch-a-video-to-unlock-a-gun offer; it calls
// AdManager::UpgradeUnlockPopupCheckDone when it closes.
class UpgradeOfferPopUp {
public:
    // Why the offer is opened; it does not change the offer.
    enum Watchvideopopuptype { None = 0, Sessionbased = 1, Levelcompeltebased = 2 };

    virtual ~UpgradeOfferPopUp() = default;
    // True when the offer opened (false: nothing is left to unlock).
    virtual bool Open(int type) = 0;
};

// The pop-ups under the scheduler's `Canvasobj` (rate, share, daily reward).
// The rate pop-up calls AdManager::RatePopupCheckDone when it closes.
class RatePopUp {
public:
    virtual ~RatePopUp() = default;
    // True when it opened.
    virtual bool Open() = 0;
    // Closes it as its own close control would (it then calls RatePopupCheckDone).
    virtual void Close() = 0;
};

class SharePopUp {
public:
    virtual ~SharePopUp() = default;
    virtual bool Open() = 0;
};

class DailyRewardPopUp {
public:
    virtual ~DailyRewardPopUp() = default;
    virtual bool Open() = 0;
};

// The one place coins from promotions are credited; it opens the coin pop-up.
class CoinGrant {
public:
    virtual ~CoinGrant() = default;
    virtual void AddCoins(int coins, AdManager::RewardDescType desc, AdManager::RewardType type) = 0;
    // The payout of a rewarded video asked for without a callback.
    virtual void VideoRewardCallback(bool isRewarded) = 0;
};

}  // namespace vt
