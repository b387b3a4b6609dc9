#include "game/weapons/InputControllerMobile.h"

#include "game/weapons/RotationController.h"
#include "game/weapons/TouchScreenValCodec.h"
#include "platform/core/Core.h"

namespace vt {

void InputControllerMobile::reflect(Reflector<InputControllerMobile>& r) {
    r.field("RController", &InputControllerMobile::RController);
    r.field("touchAim", &InputControllerMobile::touchAim);
    r.field("touchShoot", &InputControllerMobile::touchShoot);
    r.field("touchZoom", &InputControllerMobile::touchZoom);
    r.field("touchJump", &InputControllerMobile::touchJump);
    r.field("touchSwitch", &InputControllerMobile::touchSwitch);
    r.field("ImgButton", &InputControllerMobile::ImgButton);
    r.field("TouchSensMult", &InputControllerMobile::TouchSensMult);
}

// The smoothing of the turret is per frame, so its feel is tuned for 60
// frames a second: headless frames are 1/60 s, and the window loop caps at 60.
void InputControllerMobile::start() {
    if (!RController) RController = getComponent<RotationController>();
    if (!RController)
        Log::warn("InputControllerMobile on '{}': no RotationController to aim; drags are read and dropped",
                  gameObject().path());
}

void InputControllerMobile::update() {
    const Vector2 d = touchAim.OnDragDirectionMultiTouch(true);
    // The area works in GUI pixels (y down); the turret wants up positive.
    if (RController) RController->mouseDirection = Vector2(d.x, -d.y) * TouchSensMult;
}

void InputControllerMobile::onGui() {
    for (TouchScreenVal* area : {&touchAim, &touchShoot, &touchZoom, &touchJump, &touchSwitch}) area->Draw();
}

}  // namespace vt
