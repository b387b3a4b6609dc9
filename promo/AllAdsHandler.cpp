/*
 * Loads and shows AdMob and video-network ads, and passes the turn to another network when one has
 * nothing ready or fails to show. An AdMob load gives the ad object a fresh generation number, the
 * answer marks that object loaded, and a show clears the mark and waits for the outcome in a
 * callback. AdMob callbacks act only if the number they captured is still current. For rewarded
 * videos IsRewardVideoRequested is a lock shared with FacebookAdHandler: it is taken before a show
 * and released before a fallback tries the next network.
 */
#include "promo/AllAdsHandler.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/VideoNetwork.h"
#include "promo/AdManager.h"
#include "promo/FacebookAdHandler.h"

namespace vt {

namespace {

// awake() copies these settings into the handler's string fields once, so a setting changed later
// does not alter them. Of the copies, the code below passes on only VideoNetPlacementId.
const Setting<std::string> audienceInterstitialId("ads.audience_interstitial_id", "1620945938211341_1620946584877943",
                                                  "the Audience Network interstitial placement", true);
const Setting<std::string> audienceRewardedId("ads.audience_rewarded_id", "1620945938211341_1620947724877829",
                                              "the Audience Network rewarded-video placement", true);
const Setting<std::string> admobInterstitialUnit("ads.admob_interstitial_id", "ca-app-pub-3940256099942544/1033173712",
                                                 "the AdMob interstitial ad unit", true);
const Setting<std::string> admobRewardedUnit("ads.admob_rewarded_id", "ca-app-pub-3940256099942544/5224354917",
                                             "the AdMob rewarded-video ad unit", true);
const Setting<std::string> videoNetworkGame("ads.videonetwork_game_id", "1000000", "the video network's game id", true);
const Setting<std::string> videoNetworkPlacement("ads.videonetwork_rewarded_placement", "rewardedVideo",
                                                 "the video network's rewarded-video placement", true);

// kAudience is looked up in AdManager's rotation list. FacebookAdHandler searches the same list
// for AdMob with a literal 2, so a change to kAdMob must be made there too.
constexpr int kAdMob = 2, kVideoNetwork = 3, kAudience = 4;

bool rotationHolds(std::vector<int> AdManager::*list, int code) {
    if (!AdManager::instance) return false;
    const std::vector<int>& l = (*AdManager::instance).*list;
    return std::find(l.begin(), l.end(), code) != l.end();
}

std::string currentPage() { return AdManager::instance ? AdManager::instance->CurrentPageName : std::string(); }

void videoEnded(bool rewarded) {
    if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(rewarded);
}

void notReady(const char* text) {
    if (AdManager::instance) AdManager::instance->ShowToast(text);
}

// The count starts at 0 and is incremented before it is returned, so the first number is 1 and 0
// stays free to mean no object.
uint64_t& generationCounter() {
    static uint64_t n = 0;
    return n;
}

}  // namespace

uint64_t nextAdObjectGeneration() { return ++generationCounter(); }

void AllAdsHandler::reflect(Reflector<AllAdsHandler>& r) {
    r.field("IsFBAdsOn", &AllAdsHandler::IsFBAdsOn);
    r.field("IsEnableVideoNetInterstital", &AllAdsHandler::IsEnableVideoNetInterstital);
    r.field("IsEnableVideoNetReward", &AllAdsHandler::IsEnableVideoNetReward);
    r.field("IsVideoNetAdRequested", &AllAdsHandler::IsVideoNetAdRequested);
    r.field("IsVideoNetVideoRequested", &AllAdsHandler::IsVideoNetVideoRequested);
    r.field("IsRequestedAdmobRewardBasedVideo", &AllAdsHandler::IsRequestedAdmobRewardBasedVideo);
    r.field("IsRewardVideoRequested", &AllAdsHandler::IsRewardVideoRequested);
    r.field("IsVideoRewarded", &AllAdsHandler::IsVideoRewarded);
    r.field("RequestCount", &AllAdsHandler::RequestCount);
    r.field("RequestNextAdInFail", &AllAdsHandler::RequestNextAdInFail);
    r.op("InitAdTypes", &AllAdsHandler::InitAdTypes);
    r.op("RequestAdmobInterstitial", &AllAdsHandler::RequestAdmobInterstitial);
    r.op("ShowAdmobInterstitial", &AllAdsHandler::ShowAdmobInterstitial);
    r.op("ShowVideoNetAd", &AllAdsHandler::ShowVideoNetAd);
    r.op("RequestAdmobRewardBasedVideo", &AllAdsHandler::RequestAdmobRewardBasedVideo);
    r.op("ShowAdmobRewardBasedVideo", &AllAdsHandler::ShowAdmobRewardBasedVideo);
    r.op("ShowVideoNetRewardedVideoAd", &AllAdsHandler::ShowVideoNetRewardedVideoAd);
    r.statics("instance", &instance);
}

void AllAdsHandler::awake() {
    if (instance && instance.get() != this) return;  // the scheduler's copy removes the whole object
    instance = this;
    IsEnableVideoNetInterstital = IsEnableVideoNetReward = false;
    AdmobAdUnitID = admobInterstitialUnit.get();
    AdmobRewardID = admobRewardedUnit.get();
    VideoNetGameID = videoNetworkGame.get();
    VideoNetPlacementId = videoNetworkPlacement.get();
    FBInterstitialID = audienceInterstitialId.get();
    FBRewardedID = audienceRewardedId.get();
}

void AllAdsHandler::start() {
    if (instance.get() != this) return;
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    EventLog::record("ads.admob.init");
}

void AllAdsHandler::onDestroy() {
    // A duplicate that awake() turned away must not clear the live handler's instance when it is
    // destroyed.
    if (instance.get() == this) instance.reset();
}

void AllAdsHandler::InitAdTypes() {
    // The ids are secrets of the account: the record says only which networks start.
    EventLog::record("ads.initAdTypes", {{"audienceNetwork", IsFBAdsOn == 1}});
    if (IsFBAdsOn == 1 && FacebookAdHandler::instance) FacebookAdHandler::instance->InitAdTypes();
}

// Interstitials use one key per page and network, rewarded videos one key per network, so each of
// these records its first show once. FacebookAdHandler calls this too.
void AllAdsHandler::markFirstShow(const std::string& key) {
    if (Prefs::hasKey(key)) return;
    Prefs::setInt(key, 1);
    EventLog::record("ads.firstShow", {{"marker", key}});
}

// ---- AdMob interstitial ------------------------------------------------------------------

void AllAdsHandler::RequestAdmobInterstitial() {
    if (isAdmobInterstitialLoaded()) return;
    // A new object replaces one still loading; that one's answer is ignored when it comes.
    const uint64_t generation = nextAdObjectGeneration();
    admobInterstitial_ = generation;
    admobInterstitialLoaded_ = false;
    const Ref<AllAdsHandler> self(this);
    AdNetworks::load(AdNetworkKind::AdMob, AdFormat::Interstitial, [self, generation](bool loaded, const std::string& message) {
        // The handler may be gone, or may have asked again, before the answer comes. If request 5
        // was replaced by request 6, the answer to 5 stops here and leaves 6 untouched.
        if (!self || self->admobInterstitial_ != generation) {
            Log::info("AdMob interstitial: an answer for a replaced ad is ignored");
            return;
        }
        if (loaded) {
            self->admobInterstitialLoaded_ = true;
            return;
        }
        Log::warn("AdMob interstitial failed to load: {}", message);
        self->admobInterstitial_ = 0;
        // Both handlers share this flag, which stops two failing networks from asking each other
        // in turn. AdMob fails at 0, sets 1 and asks the Audience Network; if that fails too, it
        // finds 1 and stops. The flag is spent even when the rotation does not hold kAudience.
        if (self->RequestNextAdInFail != 0) return;
        self->RequestNextAdInFail = 1;
        if (rotationHolds(&AdManager::RotationAdsList, kAudience) && FacebookAdHandler::instance)
            FacebookAdHandler::instance->LoadFBInterstitial();
    });
}

void AllAdsHandler::ShowAdmobInterstitial() {
    if (isAdmobInterstitialLoaded()) {
        // The number stays in place while the ad is up so the callback can recognise it. A
        // RequestAdmobInterstitial() made meanwhile takes a new number, and the old ad's outcome
        // is then ignored.
        const uint64_t generation = admobInterstitial_;
        admobInterstitialLoaded_ = false;  // shown once
        markFirstShow("Admob_Normal_" + currentPage());
        const Ref<AllAdsHandler> self(this);
        AdNetworks::show(AdNetworkKind::AdMob, AdFormat::Interstitial, [self, generation](AdOutcome outcome) {
            if (!self || self->admobInterstitial_ != generation) return;
            // Set to 0 before the fallback, so ShowOtherInterstitialAd() sees no AdMob ad and can
            // only go on to the video network.
            self->admobInterstitial_ = 0;
            // A failed show falls back as an unloaded one would; the turn was taken anyway.
            if (outcome == AdOutcome::Failed) self->ShowOtherInterstitialAd();
        });
        return;
    }
    if (FacebookAdHandler::instance && FacebookAdHandler::instance->IsInterstitialLoaded) {
        FacebookAdHandler::instance->ShowFBInterstitial();
    } else if (IsEnableVideoNetInterstital) {
        ShowVideoNetAd();
    }
}

// FacebookAdHandler comes here when its own ad is absent or failed, so that network is left out of
// the choice; asking it again would send control straight back.
void AllAdsHandler::ShowOtherInterstitialAd() {
    if (isAdmobInterstitialLoaded()) {
        ShowAdmobInterstitial();
    } else if (IsEnableVideoNetInterstital) {
        ShowVideoNetAd();
    }
}

// ---- video network interstitial ------------------------------------------------------------

void AllAdsHandler::ShowVideoNetAd() {
    // Readiness is tested before the flag goes up, because it is the show's callback that lowers
    // it; raised without a show, it would block later calls.
    if (IsVideoNetAdRequested || !VideoNetwork::isReady("")) return;
    IsVideoNetAdRequested = true;
    const Ref<AllAdsHandler> self(this);
    VideoNetwork::show("", [self](VideoNetwork::ShowResult result) {
        if (!self) return;
        // Lowered before the fallback: if the AdMob ad then fails as well, its callback may return
        // to ShowVideoNetAd(), which would do nothing with the flag still up.
        self->IsVideoNetAdRequested = false;
        if (result != VideoNetwork::ShowResult::Failed) return;
        if (self->isAdmobInterstitialLoaded()) {
            self->ShowAdmobInterstitial();
        } else if (FacebookAdHandler::instance && FacebookAdHandler::instance->IsInterstitialLoaded) {
            FacebookAdHandler::instance->ShowFBInterstitial();
        }
    });
}

// ---- AdMob rewarded video --------------------------------------------------------------------

void AllAdsHandler::RequestAdmobRewardBasedVideo() {
    // The flag stays up from the request to the end of the show, so a second call cannot replace a
    // video that is loading, ready or on screen.
    if (IsRequestedAdmobRewardBasedVideo) return;
    IsRequestedAdmobRewardBasedVideo = true;
    const uint64_t generation = nextAdObjectGeneration();
    admobReward_ = generation;
    admobRewardLoaded_ = false;
    const Ref<AllAdsHandler> self(this);
    AdNetworks::load(AdNetworkKind::AdMob, AdFormat::Rewarded, [self, generation](bool loaded, const std::string& message) {
        if (!self || self->admobReward_ != generation) return;
        if (loaded) {
            self->admobRewardLoaded_ = true;
            return;
        }
        Log::warn("AdMob rewarded video failed to load: {}", message);
        // The flag must fall before the retry, or the call below would return at its guard. The
        // first failure moves RequestCount from 0 to 1 and loads again; a second finds 1 and
        // stops, leaving a later call free to try.
        self->IsRequestedAdmobRewardBasedVideo = false;
        self->admobReward_ = 0;
        if (self->RequestCount == 0) {
            self->RequestCount = 1;  // one retry; the next close allows another
            self->RequestAdmobRewardBasedVideo();
        }
    });
}

void AllAdsHandler::ShowAdmobRewardBasedVideo() {
    if (IsRewardVideoRequested) return;  // a video is already on screen
    if (isAdmobRewardLoaded()) {
        // The lock is taken here only for AdMob. ShowFBRewardBasedVideo() and
        // ShowVideoNetRewardedVideoAd() take it themselves, and return without showing if they
        // find it set.
        IsRewardVideoRequested = true;
        showAdmobRewardNow();
    } else if (FacebookAdHandler::instance && FacebookAdHandler::instance->IsRewardLoaded) {
        FacebookAdHandler::instance->ShowFBRewardBasedVideo();
    } else if (IsEnableVideoNetReward) {
        ShowVideoNetRewardedVideoAd();
    } else {
        notReady("--------- Video not ready to display");
    }
}

// The caller has set IsRewardVideoRequested.
void AllAdsHandler::showAdmobRewardNow() {
    const uint64_t generation = admobReward_;
    admobRewardLoaded_ = false;
    IsVideoRewarded = false;  // opening
    markFirstShow("Admob_Reward");
    const Ref<AllAdsHandler> self(this);
    AdNetworks::show(AdNetworkKind::AdMob, AdFormat::Rewarded, [self, generation](AdOutcome outcome) {
        if (self) self->onAdmobRewardEnded(generation, static_cast<int>(outcome));
    });
}

void AllAdsHandler::onAdmobRewardEnded(uint64_t generation, int outcomeCode) {
    if (admobReward_ != generation) return;
    const auto outcome = static_cast<AdOutcome>(outcomeCode);
    // These are cleared before anything else runs: the fallback needs the lock free, and
    // RequestAdmobRewardBasedVideo() needs its own flag down to start the next load.
    admobReward_ = 0;
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    if (outcome == AdOutcome::Failed) {
        // AdManager gets no result for the failed show; a network that steps in reports its own.
        // RequestCount keeps its value, so no new load retry is granted.
        rewardedFallback(kAdMob);
        RequestAdmobRewardBasedVideo();
        return;
    }
    // The reward event comes only for a video watched to its end.
    IsVideoRewarded = outcome == AdOutcome::Completed;
    RequestCount = 0;
    videoEnded(IsVideoRewarded);
    RequestAdmobRewardBasedVideo();
}

// ---- video network rewarded video ----------------------------------------------------------

void AllAdsHandler::ShowVideoNetRewardedVideoAd() {
    if (IsRewardVideoRequested || IsVideoNetVideoRequested) return;
    IsRewardVideoRequested = IsVideoNetVideoRequested = true;
    const Ref<AllAdsHandler> self(this);
    VideoNetwork::show(VideoNetPlacementId.empty() ? std::string(VideoNetwork::kRewardedPlacement) : VideoNetPlacementId,
                       [self](VideoNetwork::ShowResult result) {
                           if (!self) return;
                           // Both flags are released before the result is handled, because a
                           // fallback to AdMob or the Audience Network takes the lock again.
                           self->IsRewardVideoRequested = self->IsVideoNetVideoRequested = false;
                           switch (result) {
                               case VideoNetwork::ShowResult::Finished: videoEnded(true); break;
                               case VideoNetwork::ShowResult::Skipped: videoEnded(false); break;
                               case VideoNetwork::ShowResult::Failed: self->rewardedFallback(kVideoNetwork); break;
                           }
                       });
}

void AllAdsHandler::ShowOtherRewardedAd() {
    if (isAdmobRewardLoaded() && !IsRewardVideoRequested) {
        IsRewardVideoRequested = true;
        showAdmobRewardNow();
    } else if (IsEnableVideoNetReward) {
        ShowVideoNetRewardedVideoAd();
    } else {
        notReady("Video not ready to display");
    }
}

void AllAdsHandler::rewardedFallback(int failedNetwork) {
    FacebookAdHandler* fb = FacebookAdHandler::instance.get();
    // Each test skips the network that failed. After kVideoNetwork the order is AdMob if loaded,
    // the Audience Network if loaded, then the toast; after kAdMob it is the Audience Network if
    // loaded, the video network if enabled, then the toast.
    if (failedNetwork != kAdMob && isAdmobRewardLoaded()) {
        IsRewardVideoRequested = true;
        showAdmobRewardNow();
    } else if (failedNetwork != kAudience && fb && fb->IsRewardLoaded) {
        fb->ShowFBRewardBasedVideo();
    } else if (failedNetwork != kVideoNetwork && IsEnableVideoNetReward) {
        ShowVideoNetRewardedVideoAd();
    } else {
        notReady("Video not ready to display");
    }
}

}  // namespace vt
