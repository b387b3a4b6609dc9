#pragma once
// The pop-ups that pay coins for promotional acts: rating, sharing, following
// the maker, the daily reward and the coins-received pop-up they all end in.
// They live under the scheduler's canvas for the whole run; IAPCallbacksHandler
// is the one place their coins are credited.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"
#include "promo/AdManager.h"
#include "promo/SchedulerPopUps.h"

namespace vt {

class Button;
class Text;

// Shared by the pop-ups: show the page and let the panel slide in from above.
void slideInPopUp(GameObject& page, const Ref<GameObject>& panel);

class CoinsClaimPopHandler : public Behaviour, public BackKeyHandler {
public:
    static inline Ref<CoinsClaimPopHandler> instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> CloseBtn;
    Ref<Text> Desc;
    Ref<Text> RewardDesc;

    void Open(int Coins, AdManager::RewardDescType rewardType);
    void Close();
    void WatchVideoClick();
    bool OnBackKey() override;
    int backKeyPriority() const override { return kSchedulerPopUp; }

    static void reflect(Reflector<CoinsClaimPopHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

class IAPCallbacksHandler : public Behaviour, public CoinGrant {
public:
    static inline Ref<IAPCallbacksHandler> instance;

    // Adds to "totalMoney" (held at the largest int); an amount of 0 or less pays nothing.
    void AddCoins(int coins, AdManager::RewardDescType desc, AdManager::RewardType type) override;
    void VideoRewardCallback(bool isRewarded) override;

    static void reflect(Reflector<IAPCallbacksHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

class RateBtnHandler;

class RatePopHandler : public Behaviour, public RatePopUp, public BackKeyHandler {
public:
    static inline Ref<RatePopHandler> instance;

    Ref<GameObject> PopUp;
    std::vector<Ref<GameObject>> FillStars;  // five, left to right
    Ref<GameObject> RateBtn;
    Ref<GameObject> ThankYouBtn;
    Ref<Text> Desc;

    bool Open() override;
    void Close() override;
    void StarClick(int StarCount);
    void RateClick();
    void ThankYouClick();
    bool OnBackKey() override;
    int backKeyPriority() const override { return kSchedulerPopUp; }

    static void reflect(Reflector<RatePopHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
    void rated();
};

// A rate-us button on a page: usable until the player has rated. It sits on
// the button's root object; the button below it (or on it) is the one it
// switches, and a CanvasGroup beside it, if any, greys the used-up button.
class RateBtnHandler : public Behaviour {
public:
    void Click();
    // RateSuccessCallBack: every enabled rate button turns itself off.
    static void RateSucceeded();

    static void reflect(Reflector<RateBtnHandler>& r);

private:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void setUsable(bool usable);
    static inline std::vector<RateBtnHandler*> listening_;
};

class SharePopHandler : public Behaviour, public SharePopUp, public BackKeyHandler {
public:
    static inline Ref<SharePopHandler> instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> CloseBtn;
    Ref<Text> Desc;

    bool Open() override;
    void Close();
    void ShareClick();
    bool OnBackKey() override;
    int backKeyPriority() const override { return kSchedulerPopUp; }

    static void reflect(Reflector<SharePopHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

class SocialBtnsController : public Behaviour {
public:
    Ref<GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    Ref<Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
    int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
    int BtnType = 0;
    bool IsFoundPossibility = false;

    void Open();
    void Close();
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();

    static void reflect(Reflector<SocialBtnsController>& r);

private:
    void onEnable() override;
    void choose();
};

class Dailyrewardscript : public Behaviour, public DailyRewardPopUp, public BackKeyHandler {
public:
    static inline Ref<Dailyrewardscript> Obj;
    static constexpr int kClaimCoins = 1000;
    static constexpr int kVideoCoins = 2000;

    std::vector<Ref<GameObject>> Rewardpopuptypes;
    std::vector<Ref<GameObject>> Allclaimsbuttons;
    int Popuptype = 0;
    int Sessioncount = 0;
    bool Popupopened = false;
    float timervalue = 0;

    bool Open() override;
    void EnableDailyrewardpopup();
    void ClaimRewardbuttonfunction();
    void Watchvideorewardbuttonfunction();
    bool OnBackKey() override;
    int backKeyPriority() const override { return kSchedulerPopUp; }

    static void reflect(Reflector<Dailyrewardscript>& r);

private:
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;
    void hide();
    int variantCount() const { return static_cast<int>(Rewardpopuptypes.size()); }
};

}  // namespace vt
