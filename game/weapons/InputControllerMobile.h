#pragma once
// InputControllerMobile: the bridge from the aim area to the turret. Every
// frame the aim area's drag, scaled by TouchSensMult and with the screen's
// y flipped back to up, becomes RotationController.mouseDirection; every GUI
// pass the areas draw themselves. Only touchAim is read; the other areas are
// kept for scenes that lay them out. On the desktop the captured mouse and
// a gamepad's right stick add their drag to the aim area's (LookInput), and
// with mouse-look on this asks for the pointer while the turret is in play.

#include <string>

#include "game/weapons/TouchScreenVal.h"
#include "platform/core/Behaviour.h"

namespace vt {

class RotationController;

class InputControllerMobile : public Behaviour {
public:
    Ref<RotationController> RController;  // unset: the one on this object
    TouchScreenVal touchAim, touchShoot, touchZoom, touchJump, touchSwitch;
    std::string ImgButton;
    float TouchSensMult = 0.05f;

    static void reflect(Reflector<InputControllerMobile>& r);

private:
    bool turretInPlay() const;
    void start() override;
    void update() override;
    void onGui() override;
};

}  // namespace vt
