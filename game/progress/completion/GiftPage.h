#pragma once
// GiftPage: the free-gift pop-up of the completion page. It slides in when
// shown; CLAIM pays the waiting gift (a random 50 to 195 coins, a multiple
// of 5) once and slides it away.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {

class Text;

class GiftPage : public Behaviour, public BackKeyHandler {
public:
    Ref<Text> giftText;
    int randomCoins = 0;

    static constexpr float kHiddenY = 700;
    static constexpr float kSlideTime = 0.8f;

    // Scene-bound: the CLAIM button.
    void ClaimReward();
    // The end of the slide out: the pop-up rests switched off.
    void PutAway();
    // Brings the pop-up in from where it rests.
    void slideIn();

    // The back key claims a waiting gift, as CLAIM would: the pop-up has no
    // other way out, and leaving the page must not leave the offer on top.
    bool OnBackKey() override;

    static std::string claimedText(int coins);

    static void reflect(Reflector<GiftPage>& r);

private:
    void awake() override;
    void onEnable() override;
    std::string offerText_;  // the scene's text, shown again on each offer
};

}  // namespace vt
