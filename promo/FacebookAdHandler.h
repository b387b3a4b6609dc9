#pragma once
// FacebookAdHandler: the Audience Network, one for the whole run beside the
// dispatcher (AllAdsHandler), which falls back to it and back from it.
// Its ads are objects with generation numbers, as the dispatcher's are; a
// rewarded video pays only when watched to its end.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace vt {

class FacebookAdHandler : public Behaviour {
public:
    static inline Ref<FacebookAdHandler> instance;

    bool IsInterstitialLoaded = false;
    bool IsRewardLoaded = false;
    bool IsVideoRewarded = false;  // the network confirmed the reward of the current video

    void InitAdTypes();
    void LoadFBInterstitial();
    void ShowFBInterstitial();
    void LoadFBRewardedVideo();
    void ShowFBRewardBasedVideo();

    static void reflect(Reflector<FacebookAdHandler>& r);

private:
    void awake() override;
    void onDestroy() override;

    uint64_t interstitialAd_ = 0;  // generation of the current object; 0 none
    uint64_t rewardedVideoAd_ = 0;
};

}  // namespace vt
