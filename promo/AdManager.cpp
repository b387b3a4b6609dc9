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
#include "platform/services/VideoNetwork.h"
#include "promo/AllAdsHandler.h"
#include "promo/XMLLoadHandler.h"
#include "promo/SchedulerPopUps.h"

namespace vt {

namespace {

const Setting<std::string> privacyPolicyUrl("privacy_policy_url", "https://vantorra.example/privacy",
                                            "the privacy policy page the settings and welcome pages open");
const Setting<std::string> termsUrl("terms_url", "https://vantorra.example/terms",
                                    "the terms of service page the settings and welcome pages open");
const Setting<std::string> makerStoreName("maker_store_name", "Vantorra Games",
                                          "the publisher name under which the store lists the maker's apps");

const Setting<std::string> remoteConfigUrl(
    "remote_config_url", "",
    "base URL (an https folder, or http on loopback) of the two remote configuration documents; empty: none is fetched");
const Setting<int> gameCategory("game_category", static_cast<int>(AdManager::GameCategory::Action),
                                "which category document applies: 0 Driving, 1 Simulation, 2 Action, 3 Racing, 4 Casual, "
                                "5 Tapping, 6 Match3, 7 Other");
const Setting<int> gameResolution("game_resolution", static_cast<int>(AdManager::GameResolution::LandScape),
                                  "which house ads apply: 0 landscape, 1 portrait");

// The menu waits this long for the first house-ad picture before it opens anyway.
constexpr float kMenuAdWaitSeconds = 8;

constexpr std::array<const char*, 8> kCategoryDocuments{
    "Driving.xml", "Simulation.xml", "Action.xml", "Racing.xml", "Casual.xml", "Tapping.xml", "Match3.xml", "Innovative.xml",
};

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
    do {
        ++checks;
        ++index;
        if (index >= size || index < 0) index = 0;
        if (list[static_cast<size_t>(index)] != 0) return;
    } while (checks < size);
}

bool contains(const std::vector<int>& list, int code) { return std::find(list.begin(), list.end(), code) != list.end(); }

constexpr std::array<const char*, 12> kPageNames{
    "Menu", "LvlSelection", "Upgrade", "InGame", "LC", "LF", "PreLF", "PLFToLF", "PLFToGame", "PauseReset", "LCPage", "LFPage",
};

const char* pageName(AdManager::PageType page) { return kPageNames.at(static_cast<size_t>(page)); }

// A text as one query value of an address.
std::string queryEscaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
        out += plain ? std::string(1, ch) : fmt::format("%{:02X}", c);
    }
    return out;
}

// Hands over a held callback at most once: it is cleared before it runs, so
// a callback that asks the scheduler again gets a fresh request.
template <class Callback, class... Args> void release(Callback& held, Args... args) {
    Callback callback = std::move(held);
    held = nullptr;
    if (callback) callback(args...);
}

}  // namespace

// ---- the default rules: nothing is offered but rewarded videos --------------------------------------

void AdSchedule::pageChanged(AdManager&, AdManager::PageType, int, int) {}
bool AdSchedule::openRateOffer(AdManager&, int) { return false; }
bool AdSchedule::openUpgradeOffer(AdManager& scheduler, int level) {
    UpgradeOfferPopUp* offer = scheduler.upgradeOfferPopUp();
    const std::vector<int>& levels = scheduler.Watchvideoupgradelevelcomplete;
    if (!offer || std::find(levels.begin(), levels.end(), level) == levels.end()) return false;
    return offer->Open(UpgradeOfferPopUp::Levelcompeltebased);
}
// Until the dispatcher rotates networks, the video network alone shows rewarded videos.
bool AdSchedule::showRewardedVideo(AdManager& scheduler) {
    if (!VideoNetwork::isReady(VideoNetwork::kRewardedPlacement)) return false;
    const Ref<AdManager> held(scheduler);
    VideoNetwork::show(VideoNetwork::kRewardedPlacement, [held](VideoNetwork::ShowResult result) {
        if (held) held->VideoWatchedSuccessfully(result == VideoNetwork::ShowResult::Finished);
    });
    return true;
}

// ---- the scheduler ----------------------------------------------------------------

AdManager::AdManager() : schedule_(std::make_unique<AdSchedule>()) {}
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
    instance = this;
    dontDestroyOnLoad(gameObject());
    CurrentMenuAdIndex = -1;
    IsMoreGamesOn = 0;
    Sessionpopupopened = false;
    LastAdShownTime = -static_cast<double>(AdDelay);
    Game_Category = settingEnum<GameCategory>(gameCategory, static_cast<int>(kCategoryDocuments.size()));
    Game_Resolution = settingEnum<GameResolution>(gameResolution, 2);
    AllCommonUrl = allCommonUrlFor(remoteConfigUrl.get());
    MenuAdUrl = menuAdUrlFor(remoteConfigUrl.get(), Game_Category);
}

void AdManager::start() {
    if (instance.get() != this) return;  // a second copy, already on its way out
    // Counts the launch; a count at the largest int stays there rather than wrap negative.
    SessionCount = saturatingIncrement(Prefs::getInt("SessionCount", 0));
    Prefs::setInt("SessionCount", SessionCount);
    SetInitialAdIndex(false);
    // At launch the scheduler opens the game's first page, unless a scene was
    // already asked for (a level named on the command line, the driver).
    if (SceneManager::activeSceneBuildIndex() == 0 && !SceneManager::pendingScene()) invoke("LoadFirstScene", 0);
}

void AdManager::onDestroy() {
    // Pending callbacks belong to pages that are gone with this object.
    rewardVideoCallback_ = nullptr;
    ratePopupCallback_ = nullptr;
    upgradeUnlockCallback_ = nullptr;
    if (instance.get() == this) instance.reset();
}

void AdManager::setSchedule(std::unique_ptr<AdSchedule> schedule) {
    schedule_ = schedule ? std::move(schedule) : std::make_unique<AdSchedule>();
}

// ---- page reports -------------------------------------------------------------------

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    const char* name = pageName(CurrentPage);
    Log::info("RunActions page {} level {} score {}", name, LvlNo, score);
    EventLog::record("ads.runActions",
                     {{"page", static_cast<int>(CurrentPage)}, {"pageName", name}, {"level", LvlNo}, {"score", score}});
    schedule_->pageChanged(*this, CurrentPage, LvlNo, score);
}

void AdManager::runActionsByNumber(int page, int lvl, int score) {
    if (page < 0 || page >= static_cast<int>(kPageNames.size()))
        throw std::invalid_argument("page " + std::to_string(page) + " is not a page type (0 to 11)");
    RunActions(static_cast<PageType>(page), lvl, score);
}

// ---- rewarded videos ------------------------------------------------------------------

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback callback) {
    rewardVideoCallback_ = std::move(callback);
    if (schedule_->showRewardedVideo(*this)) return;
    // No video will end, so nothing may ever call this request back.
    rewardVideoCallback_ = nullptr;
    ShowToast("Video not ready to display");
}

void AdManager::showRewardVideoWithoutCallback() { ShowRewardVideoWithCallback(nullptr); }

void AdManager::ShowRewardVideo(int coins, RewardType type) {
    Log::info("rewarded video asked for {} coins of kind {}", coins, static_cast<int>(type));
    ShowRewardVideoWithCallback(nullptr);
}

void AdManager::VideoWatchedSuccessfully(bool rewarded) { release(rewardVideoCallback_, rewarded); }

// ---- rate and upgrade-by-video offers -----------------------------------------------------

void AdManager::ShowRatePopWithCallback(int LvlNo, RatePopupCallback callback) {
    ratePopupCallback_ = std::move(callback);
    if (!schedule_->openRateOffer(*this, LvlNo)) RatePopupCheckDone();
}

void AdManager::showRatePopByNumber(int lvl) { ShowRatePopWithCallback(lvl, nullptr); }

void AdManager::CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback) {
    upgradeUnlockCallback_ = std::move(callback);
    if (!schedule_->openUpgradeOffer(*this, LvlNo)) UpgradeUnlockPopupCheckDone();
}

void AdManager::checkUpgradeUnlockByNumber(int lvl) { CheckUpgradeUnlockPopup(lvl, nullptr); }

void AdManager::RatePopupCheckDone() { release(ratePopupCallback_); }

void AdManager::UpgradeUnlockPopupCheckDone() { release(upgradeUnlockCallback_); }

// ---- scenes, network, links and services ----------------------------------------------------

WelcomePopUp* AdManager::welcomePopUp() const { return getComponentInChildren<WelcomePopUp>(true); }

UpgradeOfferPopUp* AdManager::upgradeOfferPopUp() const { return getComponentInChildren<UpgradeOfferPopUp>(true); }

void AdManager::LoadFirstScene() {
    // A first start shows the welcome page instead; it asks again when it closes.
    if (!Prefs::hasKey("IsGotWelcomeGift")) {
        if (WelcomePopUp* welcome = welcomePopUp()) {
            welcome->Open();
            return;
        }
    }
    if (IsMenuLoaded) return;
    // Wait for the first house-ad picture while one may still come, so the
    // menu opens with it; the loader opens the menu early when it arrives.
    const bool pictureArrived = !MenuAdTextures.empty() && !MenuAdTextures.front().empty();
    const bool xmlRead = XMLLoadHandler::Instance && XMLLoadHandler::Instance->IsXmlDataLoaded;
    const bool noMenuAd = xmlRead && !MenuAdInPages.empty() && MenuAdInPages.front() == 0;
    OpenMenuScene(pictureArrived || noMenuAd ? 0.f : kMenuAdWaitSeconds, false);
}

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
    openMenuNow();
}

void AdManager::openMenuNow() {
    if (IsMenuLoaded) return;
    // A run that has left the first scene (a level named on the command
    // line, the driver) is not taken back to the menu by a late answer.
    if (SceneManager::activeSceneBuildIndex() != 0 || SceneManager::pendingScene()) return;
    if (SceneManager::sceneExists("Menu")) {
        SceneManager::loadScene("Menu");
    } else if (SceneManager::sceneCountInBuildSettings() > 1) {
        SceneManager::loadScene(1);
    } else {
        Log::error("LoadFirstScene: there is no scene \"Menu\" and no scene at build position 1");
        return;
    }
    IsMenuLoaded = true;
}

void AdManager::SetCurrentMenuAdIndex() {
    const int count = static_cast<int>(MenuAdTextures.size());
    if (std::none_of(MenuAdTextures.begin(), MenuAdTextures.end(), [](const std::string& p) { return !p.empty(); })) return;
    int index = CurrentMenuAdIndex;
    do {
        index = index + 1 >= count || index < 0 ? 0 : index + 1;
    } while (MenuAdTextures[static_cast<size_t>(index)].empty());
    CurrentMenuAdIndex = index;
}

void AdManager::SetInitialAdIndex(bool IsGotXmlData) {
    AdIndexAtRAdsList = -1;
    AdIndexAtVideoRAdsList = -1;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
    if (AllAdsHandler::instance) {
        AllAdsHandler::instance->IsEnableVideoNetInterstital = contains(RotationAdsList, 3);
        AllAdsHandler::instance->IsEnableVideoNetReward = contains(RotationVideoAdsList, 3);
        if (IsGotXmlData) AllAdsHandler::instance->InitAdTypes();
    }
}

void AdManager::setNextInterstitialAdIndex() { advanceRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount); }

void AdManager::setNextVideoAdIndex() { advanceRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount); }

std::string AdManager::allCommonUrlFor(const std::string& base) {
    if (base.empty()) return {};
    return base + (base.back() == '/' ? "" : "/") + "allcomman.xml";
}

std::string AdManager::menuAdUrlFor(const std::string& base, GameCategory category) {
    if (base.empty()) return {};
    const auto index = static_cast<size_t>(category);
    return base + (base.back() == '/' ? "" : "/") + (index < kCategoryDocuments.size() ? kCategoryDocuments[index] : "Action.xml");
}

bool AdManager::isWifi_OR_Data_Availble() { return Reachability::isReachable(); }

void AdManager::Privacypolicybuttonfunction() { UrlOpener::open(privacyPolicyUrl.get()); }

void AdManager::Termsofserviceuttonfunction() { UrlOpener::open(termsUrl.get()); }

void AdManager::ShowMoreGames() { UrlOpener::open("market://search?q=pub:" + queryEscaped(makerStoreName.get())); }

// Until the games service exists, the request is only recorded.
void AdManager::ShowLeaderBoards() { EventLog::record("games.showLeaderboards"); }

void AdManager::ShowAchievements() { EventLog::record("games.showAchievements"); }

void AdManager::ShowToast(std::string msg) { Toast::show(std::move(msg)); }

}  // namespace vt
