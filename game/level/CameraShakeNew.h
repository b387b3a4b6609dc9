#pragma once
// CameraShakeNew: shakes the camera round its rest position while
// shakeDuration runs down. Callers ask through shake() (and sometimes set
// decreaseFactor); a new request overwrites the old one.

#include "platform/core/Behaviour.h"

namespace vt {

class CameraShakeNew : public Behaviour {
public:
    Ref<Transform> camTransform;  // unset: this object's own
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    Vector3 originalPos;

    // A new request, overwriting the one running.
    void shake(float duration, float amount) {
        shakeDuration = duration;
        shakeAmount = amount;
    }
    // The shake of the camera tagged "MainCamera"; null when it has none.
    static CameraShakeNew* onMainCamera();

    static void reflect(Reflector<CameraShakeNew>& r);

private:
    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace vt
