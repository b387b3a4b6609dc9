#pragma once
// RefillEnergyPopUp: the modal that refills energy, one per page that shows
// the energy display. It offers a rewarded video (+1) and a refill for 1000
// coins while energy is not full, and says so when it is. It hides itself
// when its page starts; `refillPopUpIsShowing` tells the back key it is open,
// and the back key closes it before the page goes back.

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {

class Text;

class RefillEnergyPopUp : public Behaviour, public BackKeyHandler {
public:
    static inline Ref<RefillEnergyPopUp> _instance;
    static inline bool refillPopUpIsShowing = false;

    Ref<GameObject> BuyEnergyStuff;     // the offers, while energy is not full
    Ref<GameObject> EnergyFilledStuff;  // "Energy is full!"
    Ref<Text> totalMoneyTxt;            // the page's coin balance, refreshed after a coin refill

    void ShowPopUp();
    void ClosePopUp();
    void WatchVideoToFillEnergy();
    // `button` is the pressed button; its label reads "EnergyFull" afterwards.
    void RefillWithCash(Ref<GameObject> button);

    bool OnBackKey() override;  // closes the pop-up while it is shown
    // Over the tutorial reward pop-up of the same page: it is the one opened last.
    int backKeyPriority() const override { return kPagePopUp + 10; }

    static void reflect(Reflector<RefillEnergyPopUp>& r);

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void showContentForEnergy();
};

}  // namespace vt
