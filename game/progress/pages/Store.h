#pragma once
// Store: the coin store ("Store"). It shows the balance and offers a
// rewarded video that pays coins.

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class Store : public Behaviour {
public:
    static constexpr int kVideoCoins = 100;
    Ref<Text> totalMoneyTxt;

    // The watch-video button: a rewarded video through the ad scheduler; a
    // completed one pays kVideoCoins, a skipped one nothing.
    void ShowVideo1();

    static void reflect(Reflector<Store>& r);

private:
    void start() override;
    void showBalance();
};

}  // namespace vt
