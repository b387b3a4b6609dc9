#pragma once
// AdManager: the ad and promotion scheduler, reached through `instance`.
// Every page reports itself with RunActions; rewarded videos, the rate offer
// and the upgrade-by-video offer are asked for with a callback that the
// scheduler holds, calls at most once and then clears (a new request of the
// same kind replaces a pending callback without calling it).
//
// What is due when is decided by an AdSchedule; the default one offers
// nothing but rewarded videos (from the video network), so rate and upgrade
// callbacks run at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class AdSchedule;
class UpgradeOfferPopUp;
class WelcomePopUp;

class AdManager : public Behaviour {
public:
    enum class PageType {
        Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6,
        PLFToLF = 7, PLFToGame = 8, PauseReset = 9, LCPage = 10, LFPage = 11
    };
    enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4, fullNitro = 5 };
    enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };

    using RewardVideoCallback = std::function<void(bool rewarded)>;
    using RatePopupCallback = std::function<void()>;
    using UpgradeUnlockCallback = std::function<void()>;

    static inline Ref<AdManager> instance;

    int WelcomeGiftReward = 500;  // until the remote configuration says otherwise
    int RewardToWatchAnotherVideo = 0;
    bool IsMenuadloaded = false;
    bool Sessionpopupopened = false;
    int SessionCount = 0;  // this launch's number (the first launch is 1)
    std::string ExitLink;
    std::vector<int> Watchvideoupgradelevelcomplete;  // levels after which the upgrade-by-video offer opens

    AdManager();
    ~AdManager() override;

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void ShowRewardVideoWithCallback(RewardVideoCallback callback);
    void ShowRewardVideo(int coins, RewardType type);
    void ShowRatePopWithCallback(int LvlNo, RatePopupCallback callback);
    void CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback);
    void RatePopupCheckDone();
    void UpgradeUnlockPopupCheckDone();
    // A rewarded video has ended: releases the pending video callback.
    void VideoWatchedSuccessfully(bool rewarded);
    void LoadFirstScene();
    bool isWifi_OR_Data_Availble();
    void Privacypolicybuttonfunction();
    void Termsofserviceuttonfunction();
    void ShowMoreGames();
    void ShowLeaderBoards();
    void ShowAchievements();
    void ShowToast(std::string msg);

    // Replaces the rules that decide what is due (the default offers nothing).
    void setSchedule(std::unique_ptr<AdSchedule> schedule);
    AdSchedule& schedule() { return *schedule_; }
    // The scheduler's own pop-ups, among its object's children (shown or not); null when absent.
    WelcomePopUp* welcomePopUp() const;
    UpgradeOfferPopUp* upgradeOfferPopUp() const;

    static void reflect(Reflector<AdManager>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void runActionsByNumber(int page, int lvl, int score);
    void showRatePopByNumber(int lvl);
    // The driver's and buttons' forms of the callback requests: nothing to call back.
    void checkUpgradeUnlockByNumber(int lvl);
    void showRewardVideoWithoutCallback();

    std::unique_ptr<AdSchedule> schedule_;
    RewardVideoCallback rewardVideoCallback_;
    RatePopupCallback ratePopupCallback_;
    UpgradeUnlockCallback upgradeUnlockCallback_;
};

// The rules behind the scheduler's answers. Each decision returns whether an
// offer opens; when one does, its pop-up later calls RatePopupCheckDone or
// UpgradeUnlockPopupCheckDone on the scheduler.
class AdSchedule {
public:
    virtual ~AdSchedule() = default;
    // A page opened or is being left (interstitials, house ads, pop-ups).
    virtual void pageChanged(AdManager& scheduler, AdManager::PageType page, int level, int score);
    // True when the rate pop-up opens for this level.
    virtual bool openRateOffer(AdManager& scheduler, int level);
    // True when the upgrade-by-video pop-up opens for this level.
    virtual bool openUpgradeOffer(AdManager& scheduler, int level);
    // True when a rewarded video starts; its end comes back through
    // VideoWatchedSuccessfully.
    virtual bool showRewardedVideo(AdManager& scheduler);
};

}  // namespace vt
