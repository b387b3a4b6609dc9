/*
 * Runs the game's promotion from one object that survives scene changes: it times interstitials,
 * rewarded videos, house ads and pop-up offers, and opens the menu from the first scene. Pages
 * report to RunActions, which requests ads ahead, schedules their showing with invoke() and
 * records markers. Two rotation lists choose the network for each turn; SetInitialAdIndex must
 * place their indices before anything can be shown. The session count, markers and follow flags
 * live in Prefs. Callbacks are held until a pop-up or video reports back, then released once.
 */
#include "promo/AdManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "platform/core/Core.h"
#include "platform/core/Saturating.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Reachability.h"
#include "platform/services/Toast.h"
#include "platform/services/UrlOpener.h"
#include "promo/AllAdsHandler.h"
#include "promo/FacebookAdHandler.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/MoreGamesHandler.h"
#include "platform/ui/Image.h"
#include "promo/XMLLoadHandler.h"
#include "promo/SchedulerPopUps.h"
#include "promo/ServicesGlue.h"
#include "promo/WebViewController.h"

namespace vt {

namespace {

const Setting<std::string> privacyPolicyUrl("privacy_policy_url", "https://vantorra.example/privacy",
                                            "the privacy policy page the settings and welcome pages open");
const Setting<std::string> termsUrl("terms_url", "https://vantorra.example/terms",
                                    "the terms of service page the settings and welcome pages open");
const Setting<std::string> makerStoreName("maker_store_name", "Vantorra Games",
                                          "the publisher name under which the store lists the maker's apps");

const Setting<std::string> facebookPage("social.facebook_page", "https://www.facebook.com/vantorragames",
                                        "the maker's page the follow-on-Facebook button opens");
const Setting<std::string> youtubePage("social.youtube_page", "https://www.youtube.com/@vantorragames",
                                       "the maker's channel the subscribe-on-YouTube button opens");
const Setting<std::string> twitterPage("social.twitter_page", "https://twitter.com/vantorragames",
                                       "the maker's page the follow-on-Twitter button opens");
const Setting<std::string> instagramPage("social.instagram_page", "https://www.instagram.com/vantorragames",
                                         "the maker's page the follow-on-Instagram button opens");
// Left empty, both document addresses built in awake() are empty too, and LoadFirstScene then
// opens the menu without waiting for a picture.
const Setting<std::string> remoteConfigUrl(
    "remote_config_url", "",
    "base URL (an https folder, or http on loopback) of the two remote configuration documents; empty: none is fetched");
// Kept as a plain number, so it can hold anything; awake() passes it through settingEnum before it
// is used as a category.
const Setting<int> gameCategory("game_category", static_cast<int>(AdManager::GameCategory::Action),
                                "which category document applies: 0 Driving, 1 Simulation, 2 Action, 3 Racing, 4 Casual, "
                                "5 Tapping, 6 Match3, 7 Other");
const Setting<int> gameResolution("game_resolution", static_cast<int>(AdManager::GameResolution::LandScape),
                                  "which house ads apply: 0 landscape, 1 portrait");

// The menu waits this long for the first house-ad picture before it opens anyway.
constexpr float kMenuAdWaitSeconds = 8;

// Indexed by the GameCategory number, so the order must follow that enum. The array's size is also
// the upper limit awake() sets for the category setting.
constexpr std::array<const char*, 8> kCategoryDocuments{
    "Driving.xml", "Simulation.xml", "Action.xml", "Racing.xml", "Casual.xml", "Tapping.xml", "Match3.xml", "Innovative.xml",
};

// Turns a numeric setting into an enum value below count. With count 8, 7 passes, while 8 or -1 is
// logged and the setting's default is used. The default itself is not checked, so it must be in
// range.
template <class E> E settingEnum(const Setting<int>& setting, int count) {
    const int value = setting.get();
    if (value >= 0 && value < count) return static_cast<E>(value);
    Log::error("setting {} = {} is out of range (0 to {}); {} applies", setting.key(), value, count - 1, setting.defaultValue());
    return static_cast<E>(setting.defaultValue());
}

// One step of a rotation: the next slot whose code is not 0, at most one pass round.
void advanceRotation(const std::vector<int>& list, int& index, int& checks) {
    const int size = static_cast<int>(list.size());
    if (size == 0) return;
    // The caller sets checks to 0 first, which allows one full pass. For the list {0, 2, 0, 4} an
    // index of -1 moves to 1, then 3, then wraps round to 1 again. If every code is 0 the loop
    // stops after size steps, on a slot that shows nothing.
    do {
        ++checks;
        ++index;
        if (index >= size || index < 0) index = 0;
        if (list[static_cast<size_t>(index)] != 0) return;
    } while (checks < size);
}

bool contains(const std::vector<int>& list, int code) { return std::find(list.begin(), list.end(), code) != list.end(); }

// Indexed by PageType, so the order must follow that enum; runActionsByNumber also takes its upper
// limit from this array's size.
constexpr std::array<const char*, 12> kPageNames{
    "Menu", "LvlSelection", "Upgrade", "InGame", "LC", "LF", "PreLF", "PLFToLF", "PLFToGame", "PauseReset", "LCPage", "LFPage",
};

// at() throws for a value outside the table instead of reading past it.
const char* pageName(AdManager::PageType page) { return kPageNames.at(static_cast<size_t>(page)); }

// A text as one query value of an address.
std::string queryEscaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // isalnum is undefined for negative values, which a plain char above 127 can be, hence the
        // unsigned copy.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
        // Works byte by byte: "a b&c" becomes "a%20b%26c", and a letter of two bytes in UTF-8
        // becomes two escapes.
        out += plain ? std::string(1, ch) : fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

// ---- the scheduler ----------------------------------------------------------------

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::reflect(Reflector<AdManager>& r) {
    r.field("WelcomeGiftReward", &AdManager::WelcomeGiftReward);
    r.field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo);
    r.field("IsMenuadloaded", &AdManager::IsMenuadloaded);
    r.field("Sessionpopupopened", &AdManager::Sessionpopupopened);
    r.field("SessionCount", &AdManager::SessionCount);
    r.field("Watchvideoupgradelevelcomplete", &AdManager::Watchvideoupgradelevelcomplete);
    r.field("Game_Category", &AdManager::Game_Category);
    r.field("Game_Resolution", &AdManager::Game_Resolution);
    r.field("AllCommonUrl", &AdManager::AllCommonUrl);
    r.field("MenuAdUrl", &AdManager::MenuAdUrl);
    r.field("RatingPopInLevels", &AdManager::RatingPopInLevels);
    r.field("SharingPopInLevels", &AdManager::SharingPopInLevels);
    r.field("RateCoins", &AdManager::RateCoins);
    r.field("ShareCoins", &AdManager::ShareCoins);
    r.field("RateDesc", &AdManager::RateDesc);
    r.field("ShareDesc", &AdManager::ShareDesc);
    r.field("ShareUrl", &AdManager::ShareUrl);
    r.field("AdInPages", &AdManager::AdInPages);
    r.field("MenuAdInPages", &AdManager::MenuAdInPages);
    r.field("AdsStartFromSession", &AdManager::AdsStartFromSession);
    r.field("RotationAdsList", &AdManager::RotationAdsList);
    r.field("RotationVideoAdsList", &AdManager::RotationVideoAdsList);
    r.field("AdIndexAtRAdsList", &AdManager::AdIndexAtRAdsList);
    r.field("AdIndexAtVideoRAdsList", &AdManager::AdIndexAtVideoRAdsList);
    r.field("RotationAdCheckCount", &AdManager::RotationAdCheckCount);
    r.field("RotationVideoAdCheckCount", &AdManager::RotationVideoAdCheckCount);
    r.field("AdDelay", &AdManager::AdDelay);
    r.field("AdStartdelay", &AdManager::AdStartdelay);
    r.field("LcAdDelay", &AdManager::LcAdDelay);
    r.field("LfAdDelay", &AdManager::LfAdDelay);
    r.field("PreLfAdDelay", &AdManager::PreLfAdDelay);
    r.field("LsAdDelay", &AdManager::LsAdDelay);
    r.field("UpgradeAdDelay", &AdManager::UpgradeAdDelay);
    r.field("LastAdShownTime", &AdManager::LastAdShownTime);
    r.field("DailyRewardStartFromSessionCount", &AdManager::DailyRewardStartFromSessionCount);
    r.field("PlayServicesStartFrom", &AdManager::PlayServicesStartFrom);
    r.field("IsMoreGamesOn", &AdManager::IsMoreGamesOn);
    r.field("IsMenuAdOnlyOnce", &AdManager::IsMenuAdOnlyOnce);
    r.field("MenuAdTextures", &AdManager::MenuAdTextures);
    r.field("MenuAdImgLink", &AdManager::MenuAdImgLink);
    r.field("MenuAdLinkTo", &AdManager::MenuAdLinkTo);
    r.field("CurrentMenuAdIndex", &AdManager::CurrentMenuAdIndex);
    r.field("MgLink", &AdManager::MgLink);
    r.field("ExitLink", &AdManager::ExitLink);
    r.field("MgImgList", &AdManager::MgImgList);
    r.field("MgImgLinkList", &AdManager::MgImgLinkList);
    r.field("MgLinkToList", &AdManager::MgLinkToList);
    r.field("IsMenuLoaded", &AdManager::IsMenuLoaded);
    r.field("PopUpDelayTime", &AdManager::PopUpDelayTime);
    r.field("menuAdDelay", &AdManager::menuAdDelay);
    r.field("IsMenuAdOpenedInMenu", &AdManager::IsMenuAdOpenedInMenu);
    r.field("IsMenuAdOpenedInLvlSelection", &AdManager::IsMenuAdOpenedInLvlSelection);
    r.field("IsMenuAdOpenedInUpgrade", &AdManager::IsMenuAdOpenedInUpgrade);
    r.field("IsMenuAdOpenedInLC", &AdManager::IsMenuAdOpenedInLC);
    r.field("IsMenuAdOpenedInLF", &AdManager::IsMenuAdOpenedInLF);
    r.field("VideoRewardCoins", &AdManager::VideoRewardCoins);
    r.field("VideoRewardType", &AdManager::VideoRewardType);
    r.field("CurrentPageName", &AdManager::CurrentPageName);
    r.field("Loading", &AdManager::Loading);
    r.field("Canvasobj", &AdManager::Canvasobj);
    r.op("RequestAd", &AdManager::RequestAd);
    r.op("RequestAdWithDelay", &AdManager::RequestAdWithDelay);
    r.op("ShowAd", &AdManager::ShowAd);
    r.op("RequestRewardVideo", &AdManager::RequestRewardVideo);
    r.op("Opensessionbasedpopups", &AdManager::Opensessionbasedpopups);
    r.op("ShowRatePopUp", &AdManager::ShowRatePopUp);
    r.op("ShowSharePopUp", &AdManager::ShowSharePopUp);
    r.op("ShareIT", &AdManager::ShareIT);
    r.op("ShowLCMoreGames", &AdManager::ShowLCMoreGames);
    r.op("HideLCMoreGames", &AdManager::HideLCMoreGames);
    r.op("FacebookShare", &AdManager::FacebookShare);
    r.op("FBLike", &AdManager::FBLike);
    r.op("YoutubeSubscribe", &AdManager::YoutubeSubscribe);
    r.op("TwitterFollow", &AdManager::TwitterFollow);
    r.op("InstagramFollow", &AdManager::InstagramFollow);
    r.op("CloseAllactivepopups", &AdManager::CloseAllactivepopups);
    r.op("Checkanyactivepopupmethod", &AdManager::Checkanyactivepopupmethod);
    // Operations registered under a public method's name but bound to a wrapper: a caller by name
    // can pass numbers but no callback, so the wrappers check the page number or pass an empty
    // callback.
    r.op("RunActions", &AdManager::runActionsByNumber);
    r.op("ShowRatePopWithCallback", &AdManager::showRatePopByNumber);
    r.op("CheckUpgradeUnlockPopup", &AdManager::checkUpgradeUnlockByNumber);
    r.op("ShowRewardVideoWithCallback", &AdManager::showRewardVideoWithoutCallback);
    r.op("ShowRewardVideo", &AdManager::ShowRewardVideo);
    r.op("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully);
    r.op("RatePopupCheckDone", &AdManager::RatePopupCheckDone);
    r.op("UpgradeUnlockPopupCheckDone", &AdManager::UpgradeUnlockPopupCheckDone);
    r.op("LoadFirstScene", &AdManager::LoadFirstScene);
    r.op("OpenMenuScene", &AdManager::OpenMenuScene);
    r.op("SetCurrentMenuAdIndex", &AdManager::SetCurrentMenuAdIndex);
    r.op("SetInitialAdIndex", &AdManager::SetInitialAdIndex);
    r.op("isWifi_OR_Data_Availble", &AdManager::isWifi_OR_Data_Availble);
    r.op("Privacypolicybuttonfunction", &AdManager::Privacypolicybuttonfunction);
    r.op("Termsofserviceuttonfunction", &AdManager::Termsofserviceuttonfunction);
    r.op("ShowMoreGames", &AdManager::ShowMoreGames);
    r.op("ShowLeaderBoards", &AdManager::ShowLeaderBoards);
    r.op("ShowAchievements", &AdManager::ShowAchievements);
    r.op("ShowToast", &AdManager::ShowToast);
    r.statics("instance", &instance);
}

void AdManager::awake() {
    // The first scene can be opened again; the scheduler that came first stays the only one.
    if (instance && instance.get() != this) {
        Log::info("AdManager already running; the copy in this scene removes itself");
        destroy(gameObject());
        return;
    }
    // Claimed before the rest of the setup, so that a copy waking later sees it and removes
    // itself.
    instance = this;
    dontDestroyOnLoad(gameObject());
    CurrentMenuAdIndex = -1;
    IsMoreGamesOn = 0;
    Sessionpopupopened = false;
    // Placing the last ad one full gap in the past makes the first one due at time 0: with AdDelay
    // 60 this is -60, and -60 + 60 is 0. Only AdStartdelay and the session limit then hold back
    // the first ad.
    LastAdShownTime = -static_cast<double>(AdDelay);  // double: the smallest int negates safely
    // The category has to be settled before MenuAdUrl is built below, since it picks the
    // document's name.
    Game_Category = settingEnum<GameCategory>(gameCategory, static_cast<int>(kCategoryDocuments.size()));
    Game_Resolution = settingEnum<GameResolution>(gameResolution, 2);
    AllCommonUrl = allCommonUrlFor(remoteConfigUrl.get());
    MenuAdUrl = menuAdUrlFor(remoteConfigUrl.get(), Game_Category);
}

void AdManager::start() {
    if (instance.get() != this) return;  // a second copy, already on its way out
    // Counts the launch; a count at the largest int stays there rather than wrap negative.
    SessionCount = saturatingIncrement(Prefs::getInt("SessionCount", 0));
    // Written back at once because RequestAdWithDelay and ShowAd read the count from Prefs, not
    // from the field.
    Prefs::setInt("SessionCount", SessionCount);
    gameObject().name = "AdManager";
    // Places both rotations on their first usable slot from the lists as they stand; false means
    // no remote data has arrived yet, so the ad types are not initialised.
    SetInitialAdIndex(false);
    Allpopups.clear();
    if (Canvasobj) {
        const auto children = Canvasobj->transform().children();
        // Leaves out the canvas's last three children: with five children only the first two are
        // listed. Adding 3 to k, rather than taking 3 from the unsigned size, keeps a canvas with
        // fewer than three from wrapping to a huge limit.
        for (size_t k = 0; k + 3 < children.size(); ++k) Allpopups.emplace_back(&children[k]->gameObject());
    }
    // The splash movie: a title card of the movie stand-in while the first page is prepared.
    EventLog::record("movie.play", {{"file", "SplashVideo.mp4"}, {"controls", false}});
    // At launch the scheduler opens the game's first page, unless a scene was
    // already asked for (a level named on the command line, the driver).
    if (SceneManager::activeSceneBuildIndex() == 0 && !SceneManager::pendingScene()) invoke("LoadFirstScene", 0);
}

// The loading cover goes once the run has left the first scene, whichever page that is.
void AdManager::onSceneLoaded(const std::string&) {
    if (Loading && SceneManager::activeSceneBuildIndex() != 0) Loading->setActive(false);
}

void AdManager::onDestroy() {
    // Pending callbacks belong to pages that are gone with this object.
    rewardVideoCallback_ = {};
    ratePopupCallback_ = {};
    upgradeUnlockCallback_ = {};
    // A second copy removing itself passes through here too and must not clear the reference to
    // the scheduler that stays.
    if (instance.get() == this) instance.reset();
}

// ---- held callbacks ------------------------------------------------------------------

// Hands over a held callback at most once: it is cleared before it runs, so
// a callback that asks the scheduler again gets a fresh request. One whose
// owner is gone is dropped.
template <class F, class... Args> void AdManager::release(Held<F>& held, Args... args) {
    // The callback moves to a local first, so one that stores a new request in the same slot is
    // not wiped when this call returns.
    Held<F> callback = std::move(held);
    held = {};
    if (!callback) return;
    // owned remembers that an owner was given. Without it, a callback that never had an owner
    // would look the same as one whose owner has been destroyed.
    if (callback.owned && !callback.owner) {
        Log::info("a scheduler callback's owner is gone; it is dropped");
        return;
    }
    callback.call(args...);
}

// ---- page reports -------------------------------------------------------------------

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    const char* name = pageName(CurrentPage);
    Log::info("RunActions page {} level {} score {}", name, LvlNo, score);
    EventLog::record("ads.runActions",
                     {{"page", static_cast<int>(CurrentPage)}, {"pageName", name}, {"level", LvlNo}, {"score", score}});
    // A page's ad slot is on when it holds its own position plus one: slot 3 is on if AdInPages[3]
    // is 4. Any other value, or a list too short to reach the slot, means off.
    const auto on = [this](size_t slot) { return slot < AdInPages.size() && AdInPages[slot] == static_cast<int>(slot) + 1; };
    const bool once = IsMenuAdOnlyOnce == 1;
    const std::string number = std::to_string(LvlNo);
    switch (CurrentPage) {
        case PageType::Menu:
            if (SessionCount >= PlayServicesStartFrom && PlayServicesHandler::instance) PlayServicesHandler::instance->CheckAutoSignIn();
            houseAd(0, IsMenuAdOpenedInMenu, once);
            // Slots 1 and 2 belong to the level selection and upgrade pages, so their ad is
            // requested here, one page early, to give it time to load.
            if (on(1) || on(2)) RequestAd();
            // Scheduled on every menu report; Opensessionbasedpopups itself makes sure the offer
            // opens once at most.
            invoke("Opensessionbasedpopups", PopUpDelayTime);
            RequestRewardVideo();
            marker("MenuEvent", "Menu");
            break;
        case PageType::LvlSelection:
            CurrentPageName = "LevelSelection";
            RequestRewardVideo();
            // Shown after a delay rather than at once; ShowAd checks all its conditions again when
            // the delay is over.
            if (on(1)) invoke("ShowAd", LsAdDelay);
            houseAd(1, IsMenuAdOpenedInLvlSelection, once);
            marker("LevelSelectionEvent", "LevelSelection");
            break;
        case PageType::Upgrade:
            RequestRewardVideo();
            if (on(2)) invoke("ShowAd", LsAdDelay);
            houseAd(2, IsMenuAdOpenedInUpgrade, once);
            marker("UpgradeEvent", "Upgrade");
            break;
        case PageType::InGame:
            RequestRewardVideo();
            // Slots 3, 4 and 5 are the ones the LC, PreLF and LF cases show, so an ad for the end
            // of the level is loaded while it is played.
            if (on(3) || on(4) || on(5)) RequestAd();
            // Levels up to 9 get a marker each, such as "7_Start"; from level 10 on they share
            // one, so only the first of them is ever reported.
            if (LvlNo > 9) marker("StartEvent", "Start");
            else marker(number + "_Start", number + "_Start");
            break;
        case PageType::LC:
            CurrentPageName = "Complete";
            // The share offer and the interstitial are timed separately here; the result, whether
            // an offer is due, does not hold back the ad.
            CheckAndDisplayPopUp(LvlNo);
            if (on(3)) invoke("ShowAd", LcAdDelay);
            break;
        case PageType::LF:
            CurrentPageName = "Fail";
            if (on(5)) invoke("ShowAd", LfAdDelay);
            break;
        case PageType::PreLF:
            if (on(4)) invoke("ShowAd", PreLfAdDelay);
            break;
        // These pages start no ad or offer; they are only logged and passed on to the analytics
        // handlers below.
        case PageType::PLFToLF:
        case PageType::PLFToGame:
        case PageType::PauseReset: break;
        case PageType::LCPage:
            CurrentPageName = "Complete";
            if (PlayServicesHandler::instance) {
                PlayServicesHandler::instance->Check_UnlockAchievement(LvlNo);
                // A score of 0 or less is not sent to the leaderboard.
                if (score >= 1) PlayServicesHandler::instance->SubmitScoreToLB(score);
            }
            if (LvlNo <= 9) marker(number + "_Complete", number + "_Complete");
            else marker("CompleteEvent", "Complete");
            // Passing true uses up this page's house ad on the first report, whatever
            // IsMenuAdOnlyOnce says; the fail page does the same.
            houseAd(3, IsMenuAdOpenedInLC, true);
            break;
        case PageType::LFPage:
            CurrentPageName = "Fail";
            if (LvlNo <= 9) marker(number + "_Fail", number + "_Fail");
            else marker("FailEvent", "Fail");
            houseAd(4, IsMenuAdOpenedInLF, true);
            break;
    }
    // Reached by every page type, since each case ends in break; each handler is skipped if it
    // does not exist.
    if (FlurryHandler::Instance) FlurryHandler::Instance->SetGameAnalyticsEvent(CurrentPage, LvlNo, score);
    if (Firebasesetup::Instance) Firebasesetup::Instance->SetGameAnalyticsEvent(CurrentPage, LvlNo);
}

void AdManager::runActionsByNumber(int page, int lvl, int score) {
    // Checked before the cast, so a bad number is refused with a readable message and nothing has
    // been logged or scheduled yet.
    if (page < 0 || page >= static_cast<int>(kPageNames.size()))
        throw std::invalid_argument("page " + std::to_string(page) + " is not a page type (0 to 11)");
    RunActions(static_cast<PageType>(page), lvl, score);
}

// Opens the house-ad page if its slot is 1, the current index points at a picture that has
// arrived, and shownFlag is still clear. The index is -1 until SetCurrentMenuAdIndex finds a
// picture, so nothing opens before then.
void AdManager::houseAd(int slot, bool& shownFlag, bool setFlag) {
    const auto s = static_cast<size_t>(slot);
    const bool due = s < MenuAdInPages.size() && MenuAdInPages[s] == 1 && CurrentMenuAdIndex >= 0 &&
                     CurrentMenuAdIndex < static_cast<int>(MenuAdTextures.size()) &&
                     !MenuAdTextures[static_cast<size_t>(CurrentMenuAdIndex)].empty() && !shownFlag;
    if (due && MenuAdPageHandler::instance) {
        MenuAdPageHandler& page = *MenuAdPageHandler::instance;
        // The picture is set before Open(), so the page does not appear with the previous one.
        if (page.MenuAdImgNew) page.MenuAdImgNew->sprite = MenuAdTextures[static_cast<size_t>(CurrentMenuAdIndex)];
        page.Open();
    }
    // Set even if nothing opened: with setFlag the page's one chance is spent by the report
    // itself, not by a shown ad.
    if (setFlag) shownFlag = true;
}

// Reports an event once per saved key. The key stays in Prefs, so later launches skip it as well.
void AdManager::marker(const std::string& key, const std::string& event) {
    if (Prefs::hasKey(key)) return;
    PassEvent(event);
    Prefs::setInt(key, 1);
}

// Event reports send nothing (no report address is configured); the marker is what stays.
void AdManager::PassEvent(const std::string& name) { EventLog::record("ads.passEvent", {{"event", name}}); }

// ---- interstitials ------------------------------------------------------------------

void AdManager::RequestAd() {
    if (!isWifi_OR_Data_Availble()) return;
    // Drops a request still waiting from an earlier page, so repeated reports leave at most one
    // pending.
    cancelInvoke("RequestAdWithDelay");
    const double now = Time::timeAsDouble();
    const double due = LastAdShownTime + AdDelay;
    if (now < due) {
        // Asks halfway through the remaining gap, so the ad can load before it may be shown. With
        // the last ad at 100 s, a gap of 60 and now at 120, 40 s remain and the request goes out
        // after 20, at 140.
        invoke("RequestAdWithDelay", static_cast<float>((due - now) / 2));
    } else {
        RequestAdWithDelay();
    }
}

void AdManager::RequestAdWithDelay() {
    // Reads the count again, with 1 for a missing key, so the session limit does not depend on
    // start() having run.
    SessionCount = Prefs::getInt("SessionCount", 1);
    if (SessionCount < AdsStartFromSession) return;
    AllAdsHandler* all = AllAdsHandler::instance.get();
    // An index of -1 or a list that has since become shorter must not be used to read the list;
    // without the handler there is nobody to ask.
    if (!all || RotationAdsList.empty() || AdIndexAtRAdsList < 0 ||
        AdIndexAtRAdsList >= static_cast<int>(RotationAdsList.size()))
        return;
    all->RequestNextAdInFail = 0;
    try {
        // Only codes 2 and 4 are requested here; any other code passes without a request.
        switch (RotationAdsList[static_cast<size_t>(AdIndexAtRAdsList)]) {
            case 2: all->RequestAdmobInterstitial(); break;
            case 4:
                if (FacebookAdHandler::instance) FacebookAdHandler::instance->LoadFBInterstitial();
                break;
            default: break;
        }
    } catch (const std::exception& e) {
        Log::error("interstitial request failed: {}", e.what());
    }
}

// Shows the interstitial whose turn it is, if the session limit, the start delay and the gap since
// the last one all allow it. A call that is refused leaves the rotation and the time untouched, so
// the same network is still next.
void AdManager::ShowAd() {
    if (Prefs::getInt("SessionCount", 1) < AdsStartFromSession) return;
    const double now = Time::timeAsDouble();
    if (now < AdStartdelay || AdIndexAtRAdsList < 0 || AdIndexAtRAdsList >= static_cast<int>(RotationAdsList.size()) ||
        now < LastAdShownTime + AdDelay)
        return;
    AllAdsHandler* all = AllAdsHandler::instance.get();
    switch (RotationAdsList[static_cast<size_t>(AdIndexAtRAdsList)]) {
        case 2:
            if (all) all->ShowAdmobInterstitial();
            break;
        case 3:
            if (all) all->ShowVideoNetAd();
            break;
        case 4:
            if (FacebookAdHandler::instance) FacebookAdHandler::instance->ShowFBInterstitial();
            break;
        default: break;
    }
    // The turn is used whether or not a network had an ad ready.
    LastAdShownTime = now;
    // The count must start at 0 for each move; a leftover count would cut the search for the next
    // usable slot short.
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
}

// ---- rewarded videos ------------------------------------------------------------------

void AdManager::RequestRewardVideo() {
    // Every network in the rotation is asked in advance, not just the next one, so a video can be
    // ready whichever turn comes up.
    AllAdsHandler* all = AllAdsHandler::instance.get();
    try {
        for (const int code : RotationVideoAdsList) {
            if (code == 2 && all) all->RequestAdmobRewardBasedVideo();
            if (code == 4 && FacebookAdHandler::instance) FacebookAdHandler::instance->LoadFBRewardedVideo();
        }
    } catch (const std::exception& e) {
        Log::error("rewarded video request failed: {}", e.what());
    }
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback callback) {
    ShowRewardVideoWithCallback(Ref<Object>(), std::move(callback));
}

void AdManager::ShowRewardVideoWithCallback(const Ref<Object>& owner, RewardVideoCallback callback) {
    // Stored before any network is asked, so a result that comes back during the call finds it. It
    // replaces a callback still waiting from an earlier request, which is then never called.
    rewardVideoCallback_ = {owner, static_cast<bool>(owner), std::move(callback)};
    const int slot = AdIndexAtVideoRAdsList;
    if (slot < 0 || slot >= static_cast<int>(RotationVideoAdsList.size())) return;  // the callback stays pending
    AllAdsHandler* all = AllAdsHandler::instance.get();
    switch (RotationVideoAdsList[static_cast<size_t>(slot)]) {
        case 2:
            if (all) all->ShowAdmobRewardBasedVideo();
            else ShowToast("Video not ready to display");
            break;
        case 3:
            if (all) all->ShowVideoNetRewardedVideoAd();
            else ShowToast("Video not ready to display");
            break;
        case 4:
            // Needs both handlers, although the call goes to only one of them.
            if (FacebookAdHandler::instance && all) FacebookAdHandler::instance->ShowFBRewardBasedVideo();
            else ShowToast("Video not ready to display");
            break;
        default:
            // A slot that shows nothing says so rather than leaving the player waiting.
            ShowToast("Video not ready to display");
            break;
    }
    // The turn passes on after a toast as well, so the next request tries another network if the
    // list has one.
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::showRewardVideoWithoutCallback() { ShowRewardVideoWithCallback(nullptr); }

void AdManager::ShowRewardVideo(int coins, RewardType type) {
    Log::info("rewarded video asked for {} coins of kind {}", coins, static_cast<int>(type));
    // An earlier request's callback must not catch this video's result.
    VideoRewardCoins = coins;
    VideoRewardType = type;
    // The empty callback replaces whatever was held, which leaves the result to the coin grant in
    // VideoWatchedSuccessfully.
    ShowRewardVideoWithCallback(nullptr);
}

// Takes a video's result. A waiting callback gets it and the coin grant is not told; only without
// one does the grant decide on the payment. A result of false is passed on as well, so a page can
// react to a video that was broken off.
void AdManager::VideoWatchedSuccessfully(bool rewarded) {
    if (rewardVideoCallback_) {
        release(rewardVideoCallback_, rewarded);
        return;
    }
    if (CoinGrant* grant = coinGrant()) grant->VideoRewardCallback(rewarded);
    else if (rewarded) Log::warn("no coin grant in the scene: the video's {} coins are not paid", VideoRewardCoins);
}

// ---- pop-up offers -----------------------------------------------------------------------

void AdManager::Opensessionbasedpopups() {
    // SessionCount is the field start() filled, so the offer waits for the configured number of
    // launches.
    if (Sessionpopupopened || SessionCount < DailyRewardStartFromSessionCount) return;
    DailyRewardPopUp* daily = dailyRewardPopUp();
    // Marked only if the page really opened; after a refusal the next menu report tries again.
    if (daily && daily->Open()) Sessionpopupopened = true;
}

void AdManager::ShowRatePopWithCallback(int LvlNo, RatePopupCallback callback) {
    ShowRatePopWithCallback(LvlNo, Ref<Object>(), std::move(callback));
}

void AdManager::ShowRatePopWithCallback(int LvlNo, const Ref<Object>& owner, RatePopupCallback callback) {
    // Held before the check below, because an offer that does not apply releases it during that
    // same call.
    ratePopupCallback_ = {owner, static_cast<bool>(owner), std::move(callback)};
    // Asked again for the same completion while its pop-up is due or open:
    // the new callback waits for that pop-up; no second one opens.
    if (rateOfferOpen_ && rateOfferLevel_ == LvlNo) return;
    CheckAndDisplayRatePopUp(LvlNo);
}

// Schedules the rate pop-up if there is a network, the level is listed, the game is not yet rated
// and the pop-up exists. Otherwise the check is declared done at once, so the waiting page is
// called back and can go on. Returns whether a pop-up is on its way.
bool AdManager::CheckAndDisplayRatePopUp(int LvlNo) {
    if (isWifi_OR_Data_Availble() && contains(RatingPopInLevels, LvlNo) && Prefs::getString("IsRated", "false") == "false" &&
        ratePopUp()) {
        // Noted before the delay starts, so a second request for the same level during the wait
        // joins this offer.
        rateOfferOpen_ = true;
        rateOfferLevel_ = LvlNo;
        invoke("ShowRatePopUp", PopUpDelayTime);
        return true;
    }
    RatePopupCheckDone();
    return false;
}

void AdManager::ShowRatePopUp() {
    RatePopUp* rate = ratePopUp();
    // Gone or refusing by the time it was due: the offer is over all the same.
    if (!rate || !rate->Open()) RatePopupCheckDone();
}

// Same tests as the rate offer but with its own level list and Prefs key. No callback waits for
// this one, so a refusal has nothing to release.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    if (isWifi_OR_Data_Availble() && contains(SharingPopInLevels, LvlNo) && Prefs::getString("IsFBShared", "false") == "false" &&
        sharePopUp()) {
        invoke("ShowSharePopUp", PopUpDelayTime);
        return true;
    }
    return false;
}

void AdManager::ShowSharePopUp() {
    // Looked up again when the delay ends, since the pop-up may be gone by then.
    if (SharePopUp* share = sharePopUp()) share->Open();
}

void AdManager::CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback) {
    CheckUpgradeUnlockPopup(LvlNo, Ref<Object>(), std::move(callback));
}

void AdManager::CheckUpgradeUnlockPopup(int LvlNo, const Ref<Object>& owner, UpgradeUnlockCallback callback) {
    // Held first for the same reason as the rate callback: if the offer does not open,
    // UpgradeUnlockPopupCheckDone below releases it straight away.
    upgradeUnlockCallback_ = {owner, static_cast<bool>(owner), std::move(callback)};
    UpgradeOfferPopUp* offer = upgradeOfferPopUp();
    const bool opened =
        offer && contains(Watchvideoupgradelevelcomplete, LvlNo) && offer->Open(UpgradeOfferPopUp::Levelcompeltebased);
    if (!opened) UpgradeUnlockPopupCheckDone();
}

void AdManager::showRatePopByNumber(int lvl) { ShowRatePopWithCallback(lvl, nullptr); }

void AdManager::checkUpgradeUnlockByNumber(int lvl) { CheckUpgradeUnlockPopup(lvl, nullptr); }

// Ends the rate offer. The offer's state is cleared before the callback runs, so a callback that
// asks for the same level again starts a fresh check instead of waiting for a pop-up that is over.
void AdManager::RatePopupCheckDone() {
    rateOfferOpen_ = false;
    rateOfferLevel_ = -1;
    release(ratePopupCallback_);
}

void AdManager::UpgradeUnlockPopupCheckDone() { release(upgradeUnlockCallback_); }

// Switches off the listed pop-ups that are active, skipping destroyed ones. The rate pop-up is
// closed through its own Close(), not just hidden, because a page may be waiting for its answer.
void AdManager::CloseAllactivepopups() {
    RatePopUp* rate = ratePopUp();
    for (const Ref<GameObject>& popup : Allpopups) {
        if (!popup || !popup->activeSelf()) continue;
        RatePopUp* own = popup->getComponent<RatePopUp>();
        if (own && own == rate) own->Close();
        else popup->setActive(false);
    }
}

// Looks only at the objects start() listed, so the canvas's last three children never count as an
// open pop-up.
bool AdManager::Checkanyactivepopupmethod() {
    return std::any_of(Allpopups.begin(), Allpopups.end(), [](const Ref<GameObject>& p) { return p && p->activeSelf(); });
}

// Searched for on each call rather than remembered, so a changed canvas is noticed; callers must
// be ready for null.
RatePopUp* AdManager::ratePopUp() const { return Canvasobj ? Canvasobj->getComponentInChildren<RatePopUp>(true) : nullptr; }

SharePopUp* AdManager::sharePopUp() const { return Canvasobj ? Canvasobj->getComponentInChildren<SharePopUp>(true) : nullptr; }

DailyRewardPopUp* AdManager::dailyRewardPopUp() const {
    return Canvasobj ? Canvasobj->getComponentInChildren<DailyRewardPopUp>(true) : nullptr;
}

// ---- scenes, network, links and services ----------------------------------------------------

WelcomePopUp* AdManager::welcomePopUp() const { return getComponentInChildren<WelcomePopUp>(true); }

// Searched under the scheduler's own object, while the rate, share and daily pop-ups are searched
// under Canvasobj.
UpgradeOfferPopUp* AdManager::upgradeOfferPopUp() const { return getComponentInChildren<UpgradeOfferPopUp>(true); }

// Opens the welcome page on a first start, otherwise shows the loading cover and opens the menu,
// now or after a wait. It can run more than once, so it hides the cover first and stops if the
// menu has already been opened.
void AdManager::LoadFirstScene() {
    if (Loading) Loading->setActive(false);
    // A first start shows the welcome page instead; it asks again when it closes.
    if (!Prefs::hasKey("IsGotWelcomeGift")) {
        // Without a welcome page in the scene the first start falls through and opens the menu
        // like any other.
        if (WelcomePopUp* welcome = welcomePopUp()) {
            welcome->Open();
            return;
        }
    }
    if (IsMenuLoaded) return;
    if (Loading && SceneManager::activeSceneBuildIndex() == 0) Loading->setActive(true);
    // Wait for the first house-ad picture while one may still come, so the
    // menu opens with it; the loader opens the menu early when it arrives.
    // With no configuration server set, no house ad can ever come.
    const bool adMayCome = !MenuAdUrl.empty();
    const bool pictureArrived = !MenuAdTextures.empty() && !MenuAdTextures.front().empty();
    const bool xmlRead = XMLLoadHandler::Instance && XMLLoadHandler::Instance->IsXmlDataLoaded;
    // An empty MenuAdInPages says nothing either way; only a first entry of 0 in data that has
    // been read rules out the menu's house ad.
    const bool noMenuAd = xmlRead && !MenuAdInPages.empty() && MenuAdInPages.front() == 0;
    // With an address set, no picture yet and the data unread, the wait is 8 s; any one of the
    // three conditions makes it 0.
    OpenMenuScene(!adMayCome || pictureArrived || noMenuAd ? 0.f : kMenuAdWaitSeconds, false);
}

// Several calls may overlap, say a long fallback wait and a short one from the configuration. Each
// starts its own routine, and the first to finish opens the menu; the others find IsMenuLoaded set
// and do nothing.
void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    if (IsMenuLoaded) return;
    if (waitTime <= 0) {
        openMenuNow();
        return;
    }
    startRoutine(openMenuAfter(waitTime, IsFromXml));
}

Routine AdManager::openMenuAfter(float waitTime, bool fromXml) {
    co_await wait(waitTime);
    if (!IsMenuLoaded) Log::info("menu opens after {} s ({})", waitTime, fromXml ? "configuration" : "fallback");
    // Called without a test here because openMenuNow() checks again whether the menu is still
    // wanted.
    openMenuNow();
}

void AdManager::openMenuNow() {
    if (IsMenuLoaded) return;
    // A run that has left the first scene (a level named on the command
    // line, the driver) is not taken back to the menu by a late answer.
    if (SceneManager::activeSceneBuildIndex() != 0 || SceneManager::pendingScene()) return;
    // Prefers the scene by name; a build without it falls back to the scene at position 1, which
    // needs at least two scenes.
    if (SceneManager::sceneExists("Menu")) {
        SceneManager::loadScene("Menu");
    } else if (SceneManager::sceneCountInBuildSettings() > 1) {
        SceneManager::loadScene(1);
    } else {
        Log::error("LoadFirstScene: there is no scene \"Menu\" and no scene at build position 1");
        return;
    }
    // Set only once a load has been asked for, so the error path above leaves a later attempt
    // possible.
    IsMenuLoaded = true;
}

void AdManager::SetCurrentMenuAdIndex() {
    const int count = static_cast<int>(MenuAdTextures.size());
    // This test is what lets the loop below end: it runs until it meets a picture, and with none
    // it would never stop.
    if (std::none_of(MenuAdTextures.begin(), MenuAdTextures.end(), [](const std::string& p) { return !p.empty(); })) return;
    int index = CurrentMenuAdIndex;
    do {
        // Steps forward and wraps to 0. With pictures in slots 0 and 2 of three, an index of -1
        // goes to 0, then 2, then 0 again; a single picture leads back to itself.
        index = index + 1 >= count || index < 0 ? 0 : index + 1;
    } while (MenuAdTextures[static_cast<size_t>(index)].empty());
    CurrentMenuAdIndex = index;
}

// Restarts both rotations from the current lists; to be called again whenever the lists change, as
// the indices and the handler's flags are derived from them. Starting at -1 makes the first step
// land on slot 0 if its code is not 0.
void AdManager::SetInitialAdIndex(bool IsGotXmlData) {
    AdIndexAtRAdsList = -1;
    AdIndexAtVideoRAdsList = -1;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
    if (AllAdsHandler::instance) {
        // Code 3 stands for this network in both lists, so it is enabled only where a rotation can
        // reach it.
        AllAdsHandler::instance->IsEnableVideoNetInterstital = contains(RotationAdsList, 3);
        AllAdsHandler::instance->IsEnableVideoNetReward = contains(RotationVideoAdsList, 3);
        if (IsGotXmlData) AllAdsHandler::instance->InitAdTypes();
    }
}

void AdManager::setNextInterstitialAdIndex() { advanceRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount); }

void AdManager::setNextVideoAdIndex() { advanceRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount); }

// Joins base and document name with exactly one slash whether or not the base ends in one: "cfg"
// and "cfg/" both give "cfg/allcomman.xml". An empty base stays empty, which means no document.
std::string AdManager::allCommonUrlFor(const std::string& base) {
    if (base.empty()) return {};
    return base + (base.back() == '/' ? "" : "/") + "allcomman.xml";
}

std::string AdManager::menuAdUrlFor(const std::string& base, GameCategory category) {
    if (base.empty()) return {};
    const auto index = static_cast<size_t>(category);
    // A category outside the table falls back to the action document instead of reading past the
    // array.
    return base + (base.back() == '/' ? "" : "/") + (index < kCategoryDocuments.size() ? kCategoryDocuments[index] : "Action.xml");
}

bool AdManager::isWifi_OR_Data_Availble() { return Reachability::isReachable(); }

void AdManager::Privacypolicybuttonfunction() { UrlOpener::open(privacyPolicyUrl.get()); }

void AdManager::Termsofserviceuttonfunction() { UrlOpener::open(termsUrl.get()); }

// The publisher name is escaped because it may hold spaces, which would otherwise break the query.
void AdManager::ShowMoreGames() { UrlOpener::open("market://search?q=pub:" + queryEscaped(makerStoreName.get())); }

std::string AdManager::OwnStoreLink() { return "market://details?id=" + queryEscaped(XMLLoadHandler::PackageId()); }

CoinGrant* AdManager::coinGrant() const { return Canvasobj ? Canvasobj->getComponentInChildren<CoinGrant>(true) : nullptr; }

void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType desc) { startRoutine(addCoinsAfter(waitTime, coins, desc)); }

Routine AdManager::addCoinsAfter(float waitTime, int coins, RewardDescType desc) {
    co_await wait(waitTime);
    // The grant is looked up after the wait, not before, so no pointer is kept across the delay in
    // which it could be destroyed.
    if (CoinGrant* grant = coinGrant()) grant->AddCoins(coins, desc, RewardType::Coins);
    else Log::warn("no coin grant in the scene: {} coins not paid", coins);
}

namespace {

bool isWebLink(std::string_view url) {
    // Eight characters are enough for the longer of the two prefixes; a shorter text is simply
    // taken whole.
    std::string head(url.substr(0, 8));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.starts_with("http://") || head.starts_with("https://");
}

}  // namespace

void AdManager::FacebookShare(int rewardCoins) {
    // The link comes from the remote document: only a web page is shared, else the game's own store page.
    std::string url = ShareUrl;
    if (!isWebLink(url)) {
        if (!url.empty()) Log::warn("share link is not a web page; the game's own store page is shared instead");
        // Also reached without a warning when the remote document gave no link at all.
        url = "https://play.google.com/store/apps/details?id=" + queryEscaped(XMLLoadHandler::PackageId());
    }
    WebViewController::callNative("FBShare", {url});
    if (rewardCoins > 0) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

// The native side gets the reward kind as text, since its arguments are strings.
void AdManager::ShareIT() { WebViewController::callNative("shareIt", {std::to_string(static_cast<int>(RewardDescType::Sharing))}); }

void AdManager::follow(const char* usedKey, const std::string& page, int coins) {
    UrlOpener::open(page);
    // A service already followed opens its page again but pays once only.
    const bool first = Prefs::getString(usedKey, "false") != "true";
    // Marked before the delayed payment starts, so a second press within those two seconds finds
    // the flag and is not paid again. The flag is set even if coins is 0.
    Prefs::setString(usedKey, "true");
    if (first && coins > 0) AddCoinsWithDelay(2, coins, RewardDescType::Sharing);
}

// Each service has its own Prefs key, so following one does not use up the reward of another.
void AdManager::FBLike(int coins) { follow("FacebookUsed", facebookPage.get(), coins); }
void AdManager::YoutubeSubscribe(int coins) { follow("YoutubeUsed", youtubePage.get(), coins); }
void AdManager::TwitterFollow(int coins) { follow("TwitterUsed", twitterPage.get(), coins); }
void AdManager::InstagramFollow(int coins) { follow("InstagramUsed", instagramPage.get(), coins); }

void AdManager::ShowLeaderBoards() {
    if (PlayServicesHandler::instance) PlayServicesHandler::instance->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
    if (PlayServicesHandler::instance) PlayServicesHandler::instance->ShowAchievements();
}

void AdManager::ShowToast(std::string msg) {
    // The web view's toast is preferred when one exists; otherwise the platform's own toast shows
    // the message.
    if (WebViewController::instance) WebViewController::instance->ShowToastMsg(msg);
    else Toast::show(std::move(msg));
}

// The exit view counts as showing too, so either one is enough.
bool AdManager::IsWebViewShowing() const {
    const WebViewController* web = WebViewController::instance.get();
    return web && (web->showWebView || web->showExitView);
}

void AdManager::WebViewBackPressed() {
    if (WebViewController::instance) WebViewController::instance->BackPressedAction();
    else Log::warn("back key: no web view to hand the press to");
}

void AdManager::ShowLCMoreGames() {
    if (MoreGamesHandler::instance) MoreGamesHandler::instance->Open();
}

void AdManager::HideLCMoreGames() {
    if (MoreGamesHandler::instance) MoreGamesHandler::instance->Close();
}

}  // namespace vt
