#pragma once
// ExitPopHandler: the exit confirmation pop-up (static `instance`). Hidden
// when its scene starts; "yes" ends the app.
//
// On the menu the back key belongs to the quit page; this pop-up takes the
// press only while it is open (and closes), so one press never both closes
// it and toggles the quit page. BackKeyPressed is the pop-up's whole back-key
// rule, for whoever owns the press where the pop-up stands alone.

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {

class ExitPopHandler : public Behaviour, public BackKeyHandler {
public:
    static inline Ref<ExitPopHandler> instance;
    Ref<GameObject> ExitInNoNet;  // the pop-up root
    Ref<GameObject> PopUp;        // its panel
    Ref<GameObject> YesBtn;
    Ref<GameObject> NoBtn;
    bool isNativeExtiOpened = false;

    void Open();
    void YesClick();
    void NoClick();
    // Offline with no web page up: toggles the pop-up. Otherwise: closes it
    // when open; else hands the press to the web view (which hides its page,
    // or shows its exit page) when the scheduler has an exit page, or opens it.
    void BackKeyPressed();

    bool OnBackKey() override;
    int backKeyPriority() const override { return kPagePopUp + 20; }

    static void reflect(Reflector<ExitPopHandler>& r);

private:
    void start() override;
};

}  // namespace vt
