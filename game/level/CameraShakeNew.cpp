#include "game/level/CameraShakeNew.h"

#include "platform/core/Core.h"

namespace vt {

void CameraShakeNew::reflect(Reflector<CameraShakeNew>& r) {
    r.field("camTransform", &CameraShakeNew::camTransform);
    r.field("shakeDuration", &CameraShakeNew::shakeDuration);
    r.field("shakeAmount", &CameraShakeNew::shakeAmount);
    r.field("decreaseFactor", &CameraShakeNew::decreaseFactor);
    r.field("originalPos", &CameraShakeNew::originalPos);
}

CameraShakeNew* CameraShakeNew::onMainCamera() {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    return cam ? cam->getComponent<CameraShakeNew>() : nullptr;
}

void CameraShakeNew::awake() {
    if (!camTransform) camTransform = &transform();
}

// The rest position is taken again on every switch-on, so the camera may be
// moved (end-of-level shot, zoom) while the shake is off.
void CameraShakeNew::onEnable() {
    if (!camTransform) camTransform = &transform();
    originalPos = camTransform->localPosition();
}

void CameraShakeNew::update() {
    Transform* cam = camTransform.get();
    if (!cam) return;
    if (shakeDuration > 0) {
        cam->setLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= Time::deltaTime() * decreaseFactor;
        return;
    }
    shakeDuration = 0;
    cam->setLocalPosition(originalPos);
}

}  // namespace vt
