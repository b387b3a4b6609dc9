#pragma once
// AllAdsHandler: the ad network dispatcher, one for the whole run beside the
// scheduler. It loads and shows AdMob and video-network ads and, when the
// network whose turn it is has nothing ready, falls back to another one
// (FacebookAdHandler holds the Audience Network). The remote configuration
// sets whether the Audience Network takes part and its placements; the
// scheduler sets which networks its rotations use.
//
// Each loaded ad is an object with a generation number; an event that comes
// from an ad object since replaced is ignored, so a late answer of an old
// load never drops or shows the current one. A rewarded video pays only when
// it was watched to its end; one closed early reports false.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class AllAdsHandler : public Behaviour {
public:
    static inline Ref<AllAdsHandler> instance;

    // Ids are settings declared secret: never logged or shown.
    std::string AdmobAdUnitID, AdmobRewardID, VideoNetGameID, VideoNetPlacementId;
    int IsFBAdsOn = 0;
    std::string FBInterstitialID;  // Audience Network placements: settings until the configuration names others
    std::string FBRewardedID;
    bool IsEnableVideoNetInterstital = false;
    bool IsEnableVideoNetReward = false;
    bool IsVideoNetAdRequested = false;             // a video-network interstitial is on screen
    bool IsVideoNetVideoRequested = false;          // a video-network rewarded video is on screen
    bool IsRequestedAdmobRewardBasedVideo = false;  // an AdMob rewarded video is loading or loaded
    bool IsRewardVideoRequested = false;            // some rewarded video is on screen
    bool IsVideoRewarded = false;                   // the AdMob video was watched to its end
    int RequestCount = 0;                           // 1 after the one retry of a failed AdMob video load
    int RequestNextAdInFail = 0;                    // 1 after the one cross-network retry of an interstitial load

    // Starts the networks the configuration allows.
    void InitAdTypes();

    void RequestAdmobInterstitial();
    void ShowAdmobInterstitial();
    void ShowVideoNetAd();
    void ShowOtherInterstitialAd();  // after the Audience Network had none: AdMob, then the video network
    void RequestAdmobRewardBasedVideo();
    void ShowAdmobRewardBasedVideo();
    void ShowVideoNetRewardedVideoAd();
    void ShowOtherRewardedAd();  // after the Audience Network had none: AdMob, then the video network, then the toast

    bool isAdmobInterstitialLoaded() const { return admobInterstitial_ != 0 && admobInterstitialLoaded_; }
    bool isAdmobRewardLoaded() const { return admobReward_ != 0 && admobRewardLoaded_; }

    // The first-show markers: key written once with 1.
    static void markFirstShow(const std::string& key);

    static void reflect(Reflector<AllAdsHandler>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void showAdmobRewardNow();
    void onAdmobRewardEnded(uint64_t generation, int outcome);
    // After a failed rewarded show, the networks other than the one that failed; the toast when none.
    void rewardedFallback(int failedNetwork);

    uint64_t admobInterstitial_ = 0;  // generation of the current object; 0 none
    bool admobInterstitialLoaded_ = false;
    uint64_t admobReward_ = 0;
    bool admobRewardLoaded_ = false;
};

// The generation numbers of ad objects, shared by both handlers.
uint64_t nextAdObjectGeneration();

}  // namespace vt
