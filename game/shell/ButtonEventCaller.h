#pragma once
// ButtonEventCaller: presses sprite buttons placed in the 2D world. Each
// frame it looks for the collider under the pointer through `cam`; the first
// one pressed is held (tinted `clickColor` when it is drawn by a mesh
// renderer, else grown by 0.1) until the pointer is released, and its
// ClaimButton's message goes out on the press. While one button is held,
// pressing another does nothing.

#include "platform/core/Behaviour.h"

namespace vt {

class Camera;

class ButtonEventCaller : public Behaviour {
public:
    Ref<Camera> cam;  // the camera the buttons are seen through

    // Held state.
    Ref<GameObject> currentButton;
    bool buttonState = false;
    Vector3 defaultScale;
    Vector3 clickScale;
    Color defaultColor = Color(1.f, 1.f, 1.f, 1.f);
    Color clickColor = Color(1.f, 1.f, 0.5f, 0.5f);

    static void reflect(Reflector<ButtonEventCaller>& r);

private:
    void update() override;
    GameObject* objectUnderPointer() const;
    void press(GameObject& button);
    void release();
};

}  // namespace vt
