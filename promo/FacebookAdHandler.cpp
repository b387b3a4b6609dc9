/*
 * Loads and shows the Audience Network's interstitial and rewarded video, and gives the turn back
 * to AllAdsHandler when there is no ad or a show fails. Each load draws a generation number from
 * the counter shared with the dispatcher, and answers with an outdated number are dropped. The
 * loaded flags go up in the load callback and down when a show begins. Two fields of the
 * dispatcher are shared state: RequestNextAdInFail limits cross-network loading, and
 * IsRewardVideoRequested keeps a second rewarded video from starting over the first.
 */
#include "promo/FacebookAdHandler.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/services/AdNetworks.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"

namespace vt {

namespace {

std::string pageName() { return AdManager::instance ? AdManager::instance->CurrentPageName : std::string(); }

bool interstitialRotationHolds(int code) {
    if (!AdManager::instance) return false;
    const auto& list = AdManager::instance->RotationAdsList;
    return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

void FacebookAdHandler::reflect(Reflector<FacebookAdHandler>& r) {
    r.field("IsInterstitialLoaded", &FacebookAdHandler::IsInterstitialLoaded);
    r.field("IsRewardLoaded", &FacebookAdHandler::IsRewardLoaded);
    r.field("IsVideoRewarded", &FacebookAdHandler::IsVideoRewarded);
    r.op("LoadFBInterstitial", &FacebookAdHandler::LoadFBInterstitial);
    r.op("ShowFBInterstitial", &FacebookAdHandler::ShowFBInterstitial);
    r.op("LoadFBRewardedVideo", &FacebookAdHandler::LoadFBRewardedVideo);
    r.op("ShowFBRewardBasedVideo", &FacebookAdHandler::ShowFBRewardBasedVideo);
    r.statics("instance", &instance);
}

void FacebookAdHandler::awake() {
    if (instance && instance.get() != this) return;  // the scheduler's copy removes the whole object
    instance = this;
    IsInterstitialLoaded = IsRewardLoaded = false;
}

void FacebookAdHandler::onDestroy() {
    // Disposing both ads: answers still on their way find nothing to act on.
    interstitialAd_ = rewardedVideoAd_ = 0;
    if (instance.get() == this) instance.reset();
}

// Starts no load; it only records the event. LoadFBInterstitial() and LoadFBRewardedVideo() must
// be called separately.
void FacebookAdHandler::InitAdTypes() { EventLog::record("ads.audience.init"); }

void FacebookAdHandler::LoadFBInterstitial() {
    // Only a finished load blocks a new one. A call made during loading takes a new number, and
    // the earlier answer is then ignored.
    if (IsInterstitialLoaded) return;
    const uint64_t generation = nextAdObjectGeneration();
    interstitialAd_ = generation;
    const Ref<FacebookAdHandler> self(this);
    AdNetworks::load(AdNetworkKind::AudienceNetwork, AdFormat::Interstitial,
                     [self, generation](bool loaded, const std::string& message) {
                         if (!self || self->interstitialAd_ != generation) return;
                         if (loaded) {
                             self->IsInterstitialLoaded = true;
                             return;
                         }
                         Log::warn("Audience Network interstitial failed to load: {}", message);
                         self->interstitialAd_ = 0;
                         AllAdsHandler* all = AllAdsHandler::instance.get();
                         // If a failed AdMob load led here, the flag is already 1 and the chain
                         // ends. Otherwise this failure spends it and asks AdMob once, provided
                         // the rotation holds code 2.
                         if (!all || all->RequestNextAdInFail != 0) return;
                         all->RequestNextAdInFail = 1;
                         if (interstitialRotationHolds(2)) all->RequestAdmobInterstitial();
                     });
}

void FacebookAdHandler::ShowFBInterstitial() {
    if (!IsInterstitialLoaded) {
        if (AllAdsHandler::instance) AllAdsHandler::instance->ShowOtherInterstitialAd();
        return;
    }
    // Lowered before the show so the same ad cannot be shown twice. A new load may start while
    // this ad is up; its number then differs from the captured one, and the callback below leaves
    // it alone.
    IsInterstitialLoaded = false;
    AllAdsHandler::markFirstShow("FB_Normal_" + pageName());
    const uint64_t generation = interstitialAd_;
    const Ref<FacebookAdHandler> self(this);
    AdNetworks::show(AdNetworkKind::AudienceNetwork, AdFormat::Interstitial, [self, generation](AdOutcome outcome) {
        if (!self || self->interstitialAd_ != generation) return;
        self->interstitialAd_ = 0;  // disposed on close
        if (outcome == AdOutcome::Failed && AllAdsHandler::instance) AllAdsHandler::instance->ShowOtherInterstitialAd();
    });
}

void FacebookAdHandler::LoadFBRewardedVideo() {
    if (IsRewardLoaded) return;
    const uint64_t generation = nextAdObjectGeneration();
    rewardedVideoAd_ = generation;
    const Ref<FacebookAdHandler> self(this);
    AdNetworks::load(AdNetworkKind::AudienceNetwork, AdFormat::Rewarded,
                     [self, generation](bool loaded, const std::string& message) {
                         if (!self || self->rewardedVideoAd_ != generation) return;
                         // Unlike the interstitial, a failed rewarded load asks no other network
                         // and is not retried here.
                         if (!loaded) {
                             Log::warn("Audience Network rewarded video failed to load: {}", message);
                             self->rewardedVideoAd_ = 0;
                             return;
                         }
                         self->IsRewardLoaded = true;
                         self->IsVideoRewarded = false;
                     });
}

void FacebookAdHandler::ShowFBRewardBasedVideo() {
    AllAdsHandler* all = AllAdsHandler::instance.get();
    // The lock lives in the dispatcher, so without a dispatcher no rewarded video is shown at all.
    if (!all || all->IsRewardVideoRequested) return;
    if (!IsRewardLoaded) {
        // The dispatcher takes the lock itself on this path, so it must still be free here.
        all->ShowOtherRewardedAd();
        return;
    }
    all->IsRewardVideoRequested = true;
    IsRewardLoaded = false;
    IsVideoRewarded = false;
    AllAdsHandler::markFirstShow("FB_Reward");
    const uint64_t generation = rewardedVideoAd_;
    const Ref<FacebookAdHandler> self(this);
    AdNetworks::show(AdNetworkKind::AudienceNetwork, AdFormat::Rewarded, [self, generation](AdOutcome outcome) {
        if (!self || self->rewardedVideoAd_ != generation) return;
        self->rewardedVideoAd_ = 0;  // disposed on close
        AllAdsHandler* handler = AllAdsHandler::instance.get();
        // Freed before the fallback: while it is set, ShowOtherRewardedAd() passes over AdMob, and
        // the video network's show returns at its guard.
        if (handler) handler->IsRewardVideoRequested = false;
        if (outcome == AdOutcome::Failed) {
            if (handler) handler->ShowOtherRewardedAd();
            return;
        }
        // Only a video watched to its end is confirmed; one closed early pays nothing.
        self->IsVideoRewarded = outcome == AdOutcome::Completed;
        if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(self->IsVideoRewarded);
    });
}

}  // namespace vt
