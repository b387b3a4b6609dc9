#pragma once
// Pause: the in-level pause page. Pausing freezes play (time scale 0),
// switches the swipe aiming off and hides the HUD; closing undoes all of it.
// Its buttons also leave for the menu or restart the level. The "pause"
// button (a gamepad's Start) toggles it during play, and play pauses when
// the window loses focus.

#include "platform/core/Behaviour.h"

namespace vt {

class Pause : public Behaviour {
public:
    Ref<GameObject> pausePage;

    void PauseGame();
    void ClosePause();
    void LoadHome();
    void LoadLoadedLevel();  // restart

    static void reflect(Reflector<Pause>& r);

private:
    void start() override;
    void update() override;
    bool inPlay() const;
};

}  // namespace vt
