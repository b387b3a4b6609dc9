#pragma once
// CameraShakeNew: shakes the camera round its rest position while
// shakeDuration runs down. Callers set shakeDuration and shakeAmount (and
// sometimes decreaseFactor) directly; a new request overwrites the old one.

#include "platform/core/Behaviour.h"

namespace vt {

class CameraShakeNew : public Behaviour {
public:
    Ref<Transform> camTransform;  // unset: this object's own
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    Vector3 originalPos;

    static void reflect(Reflector<CameraShakeNew>& r);

private:
    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace vt
