#pragma once
// WelcomePageHandler: the first-start welcome page, one of the scheduler's
// pop-ups (a child of its object, so it lives for the run). The scheduler
// opens it while "IsGotWelcomeGift" is absent; every close asks the
// scheduler to go on, which opens it again until the player accepts. The
// gift is paid once per install: the claim is stored, and after it the
// claim button stays disabled, across restarts too.

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"
#include "promo/SchedulerPopUps.h"

namespace vt {

class Button;
class Text;

class WelcomePageHandler : public Behaviour, public WelcomePopUp, public BackKeyHandler {
public:
    static inline Ref<WelcomePageHandler> instance;

    Ref<GameObject> PopUp;  // the panel that slides in
    Ref<Button> ClaimBtn;   // the gift button
    Ref<Text> giftText;     // "+N COINS"

    void Open() override;
    bool IsShowing() const override;
    void Close();
    void claimBtnClick();
    void Acceptbuttonclicked();
    void Closeappclicked();
    void Termsbuttonclicked();
    void Privacypolicyclicked();

    bool OnBackKey() override;  // closes the page while it shows
    int backKeyPriority() const override { return kSchedulerPopUp; }

    static void reflect(Reflector<WelcomePageHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
    void showGift();
    void showClaimable(bool claimable);

    Color claimColor_;  // the claim button's colour while the gift waits
};

}  // namespace vt
