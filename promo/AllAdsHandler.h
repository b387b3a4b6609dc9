#pragma once
// AllAdsHandler: the ad network dispatcher's shared state, one for the whole
// run beside the scheduler. The remote configuration sets whether the
// Audience Network takes part and its placements; the scheduler sets which
// networks its rotations use. Loading and showing ads come with the networks.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class AllAdsHandler : public Behaviour {
public:
    static inline Ref<AllAdsHandler> instance;

    int IsFBAdsOn = 0;
    std::string FBInterstitialID;  // Audience Network placements: settings until the configuration names others
    std::string FBRewardedID;
    bool IsEnableVideoNetInterstital = false;
    bool IsEnableVideoNetReward = false;

    // Starts the networks the configuration allows.
    void InitAdTypes();

    static void reflect(Reflector<AllAdsHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
