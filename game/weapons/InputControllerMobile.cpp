#include "game/weapons/InputControllerMobile.h"

#include "game/weapons/CamZoom.h"
#include "game/weapons/LookInput.h"
#include "game/weapons/RotationController.h"
#include "game/weapons/TouchScreenValCodec.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"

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

namespace {

bool zoomedIn() {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    const CamZoom* zoom = cam ? cam->getComponent<CamZoom>() : nullptr;
    return zoom && zoom->zooming;
}

}  // namespace

bool InputControllerMobile::turretInPlay() const {
    return RController && RController->enabled() && RController->gameObject().activeInHierarchy() && Time::timeScale() > 0;
}

void InputControllerMobile::update() {
    const Vector2 d = touchAim.OnDragDirectionMultiTouch(true);
    // The area works in GUI pixels (y down); the turret wants up positive.
    Vector2 aim(d.x, -d.y);
    if (turretInPlay()) {
        // Asked again every frame: a page that stops play lets the pointer go by itself.
        if (look::mouseLook()) Input::requestPointerCapture();
        // Twice a finger's: with its halving reference, a finger's drag of d
        // pixels turns the turret by 2d in all; a mouse or stick drag by the same.
        aim = aim + look::frameDrag(zoomedIn(), Time::deltaTime()) * 2.f;
    }
    if (RController) RController->mouseDirection = aim * TouchSensMult;
}

void InputControllerMobile::onGui() {
    for (TouchScreenVal* area : {&touchAim, &touchShoot, &touchZoom, &touchJump, &touchSwitch}) area->Draw();
}

}  // namespace vt
