#include "promo/AllAdsHandler.h"

#include "platform/core/Core.h"

namespace vt {

namespace {

const Setting<std::string> audienceInterstitialId("ads.audience_interstitial_id", "1620945938211341_1620946584877943",
                                                  "the Audience Network interstitial placement", true);
const Setting<std::string> audienceRewardedId("ads.audience_rewarded_id", "1620945938211341_1620947724877829",
                                              "the Audience Network rewarded-video placement", true);

}  // namespace

void AllAdsHandler::reflect(Reflector<AllAdsHandler>& r) {
    r.field("IsFBAdsOn", &AllAdsHandler::IsFBAdsOn);
    r.field("IsEnableVideoNetInterstital", &AllAdsHandler::IsEnableVideoNetInterstital);
    r.field("IsEnableVideoNetReward", &AllAdsHandler::IsEnableVideoNetReward);
    r.op("InitAdTypes", &AllAdsHandler::InitAdTypes);
    r.statics("instance", &instance);
}

void AllAdsHandler::awake() {
    if (instance && instance.get() != this) return;  // the scheduler's copy removes the whole object
    instance = this;
    FBInterstitialID = audienceInterstitialId.get();
    FBRewardedID = audienceRewardedId.get();
}

void AllAdsHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void AllAdsHandler::InitAdTypes() {
    // The placements are secrets of the account: the record says only which networks start.
    EventLog::record("ads.initAdTypes", {{"audienceNetwork", IsFBAdsOn == 1}});
}

}  // namespace vt
