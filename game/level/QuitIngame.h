#pragma once
// QuitIngame: the page the back key opens in a level. It freezes play and
// switches the swipe aiming off while shown; the back key toggles it, and
// its button leaves for the menu.

#include "platform/core/Behaviour.h"

namespace vt {

class QuitIngame : public Behaviour {
public:
    bool quitIsShowing = false;
    Ref<GameObject> quitPage;

    void ShowPage();
    void HidePage();
    void Navigate();  // toggles, as the back key does
    void QuitApp();

    static void reflect(Reflector<QuitIngame>& r);

private:
    void start() override;
    void update() override;
};

}  // namespace vt
