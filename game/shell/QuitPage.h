#pragma once
// QuitPage: the menu's quit panel. Hidden (scale 0) when the scene starts;
// the back key on the menu toggles it; its "yes" ends the game.

#include "platform/core/Behaviour.h"

namespace vt {

class QuitPage : public Behaviour {
public:
    Ref<GameObject> quitPage;  // the panel
    bool quitIsShowing = false;

    void CheckQuit();  // shows the panel when hidden, hides it when shown
    void ShowPage();
    void HidePage();
    void QuitApp();

    static void reflect(Reflector<QuitPage>& r);

private:
    void start() override;
};

}  // namespace vt
