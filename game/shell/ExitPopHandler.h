#pragma once
// ExitPopHandler: the exit confirmation pop-up (static `instance`). Hidden
// when its scene starts; opened and closed by the back key; "yes" ends the
// app.

#include "platform/core/Behaviour.h"

namespace vt {

class ExitPopHandler : public Behaviour {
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

    static void reflect(Reflector<ExitPopHandler>& r);

private:
    void start() override;
};

}  // namespace vt
