#pragma once
// AdManager: the ad and promotion scheduler, reached through `instance`.
// Every page reports itself with RunActions; rewarded videos, the rate offer
// and the upgrade-by-video offer are asked for with a callback that the
// scheduler holds, calls at most once and then clears (a new request of the
// same kind replaces a pending callback without calling it).
//
// What is due when follows the remote configuration (or its built-in
// defaults): interstitials by page switch, start delay, least gap and a
// rotation of networks; house ads; the once-per-run pop-up offers; rewarded
// videos by a second rotation, through AllAdsHandler and FacebookAdHandler.
// A callback may name its owner; it is dropped uncalled once the owner is gone.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Object;
class DailyRewardPopUp;
class RatePopUp;
class SharePopUp;
class UpgradeOfferPopUp;
class WelcomePopUp;

class CoinGrant;

class AdManager : public Behaviour {
public:
    enum class PageType {
        Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6,
        PLFToLF = 7, PLFToGame = 8, PauseReset = 9, LCPage = 10, LFPage = 11
    };
    enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4, fullNitro = 5 };
    enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };

    // Which of the maker's category documents and which orientation's house ads apply (settings).
    enum class GameCategory { Driving = 0, Simulation = 1, Action = 2, Racing = 3, Casual = 4, Tapping = 5, Match3 = 6, Other = 7 };
    enum class GameResolution { LandScape = 0, Portrait = 1 };

    using RewardVideoCallback = std::function<void(bool rewarded)>;
    using RatePopupCallback = std::function<void()>;
    using UpgradeUnlockCallback = std::function<void()>;

    static inline Ref<AdManager> instance;

    int WelcomeGiftReward = 500;  // until the remote configuration says otherwise
    int RewardToWatchAnotherVideo = 0;
    bool IsMenuadloaded = false;
    bool Sessionpopupopened = false;
    int SessionCount = 0;  // this launch's number (the first launch is 1)
    std::vector<int> Watchvideoupgradelevelcomplete;  // levels after which the upgrade-by-video offer opens

    // What the remote configuration sets; until it arrives, these defaults rule.
    GameCategory Game_Category = GameCategory::Action;
    GameResolution Game_Resolution = GameResolution::LandScape;
    std::string AllCommonUrl;  // the common document; empty when no server is configured
    std::string MenuAdUrl;     // the category document
    std::vector<int> RatingPopInLevels, SharingPopInLevels;
    int RateCoins = 0, ShareCoins = 0;
    std::string RateDesc, ShareDesc, ShareUrl;
    std::vector<int> AdInPages{1, 0, 0, 4, 0, 6};  // interstitial switch per page (six slots)
    std::vector<int> MenuAdInPages{1, 0, 0, 0, 0};  // house-ad switch per page (five slots)
    int AdsStartFromSession = 0;
    std::vector<int> RotationAdsList{1, 2, 3}, RotationVideoAdsList{1, 2, 3};
    int AdIndexAtRAdsList = -1, AdIndexAtVideoRAdsList = -1;
    int RotationAdCheckCount = 0, RotationVideoAdCheckCount = 0;
    int AdDelay = 90, AdStartdelay = 60;  // seconds
    float LcAdDelay = 0, LfAdDelay = 0, PreLfAdDelay = 0, LsAdDelay = 0, UpgradeAdDelay = 0;
    double LastAdShownTime = -90;  // game time of the last interstitial turn
    int DailyRewardStartFromSessionCount = 0, PlayServicesStartFrom = 0;
    int IsMoreGamesOn = 0, IsMenuAdOnlyOnce = 1;
    // House ads and more games, parallel by index; a picture entry is the
    // name of the downloaded picture (see Pictures), empty until it arrives.
    std::vector<std::string> MenuAdTextures, MenuAdImgLink, MenuAdLinkTo;
    int CurrentMenuAdIndex = -1;
    std::string MgLink, ExitLink;
    std::vector<std::string> MgImgList, MgImgLinkList, MgLinkToList;
    bool IsMenuLoaded = false;
    float PopUpDelayTime = 1, menuAdDelay = 1;
    bool IsMenuAdOpenedInMenu = false, IsMenuAdOpenedInLvlSelection = false, IsMenuAdOpenedInUpgrade = false,
         IsMenuAdOpenedInLC = false, IsMenuAdOpenedInLF = false;
    int VideoRewardCoins = 0;
    RewardType VideoRewardType = RewardType::Coins;
    std::string CurrentPageName;
    Ref<GameObject> Loading;    // shown until the first page is up
    Ref<GameObject> Canvasobj;  // parent of the pop-ups; its last three children are not pop-ups
    std::vector<Ref<GameObject>> Allpopups;

    AdManager();
    ~AdManager() override;

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void ShowRewardVideoWithCallback(RewardVideoCallback callback);
    void ShowRatePopWithCallback(int LvlNo, RatePopupCallback callback);
    void CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback);
    // The same, held for `owner`: once it is gone the callback is dropped, never called.
    void ShowRewardVideoWithCallback(const Ref<Object>& owner, RewardVideoCallback callback);
    void ShowRatePopWithCallback(int LvlNo, const Ref<Object>& owner, RatePopupCallback callback);
    void CheckUpgradeUnlockPopup(int LvlNo, const Ref<Object>& owner, UpgradeUnlockCallback callback);
    void ShowRewardVideo(int coins, RewardType type);
    void RatePopupCheckDone();
    void UpgradeUnlockPopupCheckDone();
    // A rewarded video has ended: releases the pending video callback.
    void VideoWatchedSuccessfully(bool rewarded);
    // Opens the menu, at once or after waiting for the first house ad (see LoadFirstScene).
    void LoadFirstScene();
    // Opens the menu scene after `waitTime` seconds unless it was opened meanwhile; once per run.
    void OpenMenuScene(float waitTime, bool IsFromXml);
    // Moves to the next house ad whose picture has arrived, if there is one.
    void SetCurrentMenuAdIndex();
    // Restarts both rotations; with the remote configuration read, starts the ad networks.
    void SetInitialAdIndex(bool IsGotXmlData);
    void setNextInterstitialAdIndex();
    void setNextVideoAdIndex();
    // Interstitials: pre-load for the current slot, show by the rules (both timed calls).
    void RequestAd();
    void RequestAdWithDelay();
    void ShowAd();
    void RequestRewardVideo();
    void Opensessionbasedpopups();
    bool CheckAndDisplayRatePopUp(int LvlNo);
    bool CheckAndDisplayPopUp(int LvlNo);
    void ShowRatePopUp();
    void ShowSharePopUp();
    void CloseAllactivepopups();
    bool Checkanyactivepopupmethod();
    void PassEvent(const std::string& name);
    // The URLs of the two documents for a base URL and a category; empty base, empty URLs.
    static std::string allCommonUrlFor(const std::string& base);
    static std::string menuAdUrlFor(const std::string& base, GameCategory category);
    bool isWifi_OR_Data_Availble();
    void Privacypolicybuttonfunction();
    void Termsofserviceuttonfunction();
    void ShowMoreGames();
    // The more-games page of the remote document's pictures.
    void ShowLCMoreGames();
    void HideLCMoreGames();
    void ShowLeaderBoards();
    void ShowAchievements();
    void ShowToast(std::string msg);
    // The web view's side of the back key, for the exit pop-up: whether it
    // shows a page or its exit page, and the press handed to it.
    bool IsWebViewShowing() const;
    void WebViewBackPressed();
    // Promotional payouts: after `waitTime` seconds, through the coin grant.
    void AddCoinsWithDelay(float waitTime, int coins, RewardDescType desc);
    // Shares ShareUrl (a web link, else the game's own store page); coins after 2 s when above 0.
    void FacebookShare(int rewardCoins);
    void ShareIT();
    // Open the maker's page on that service and mark it used; coins after 2 s when above 0.
    void FBLike(int coins);
    void YoutubeSubscribe(int coins);
    void TwitterFollow(int coins);
    void InstagramFollow(int coins);
    // The store page of this app.
    static std::string OwnStoreLink();

    // The scheduler's own pop-ups, among its object's children (shown or not); null when absent.
    WelcomePopUp* welcomePopUp() const;
    UpgradeOfferPopUp* upgradeOfferPopUp() const;
    // Under Canvasobj; null when absent.
    RatePopUp* ratePopUp() const;
    SharePopUp* sharePopUp() const;
    DailyRewardPopUp* dailyRewardPopUp() const;
    CoinGrant* coinGrant() const;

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
    Routine openMenuAfter(float waitTime, bool fromXml);
    void openMenuNow();
    void onSceneLoaded(const std::string& sceneName) override;
    void houseAd(int slot, bool& shownFlag, bool setFlag);
    void marker(const std::string& key, const std::string& event);
    Routine addCoinsAfter(float waitTime, int coins, RewardDescType desc);
    void follow(const char* usedKey, const std::string& page, int coins);
    template <class F> struct Held {
        Ref<Object> owner;
        bool owned = false;  // false: no owner to outlive
        F call;
        explicit operator bool() const { return static_cast<bool>(call); }
    };
    template <class F, class... Args> static void release(Held<F>& held, Args... args);

    Held<RewardVideoCallback> rewardVideoCallback_;
    Held<RatePopupCallback> ratePopupCallback_;
    Held<UpgradeUnlockCallback> upgradeUnlockCallback_;
    bool rateOfferOpen_ = false;  // the rate pop-up is due or open: a second ask opens no second one
    int rateOfferLevel_ = -1;
};

}  // namespace vt
