#pragma once
// BodyRotateSegmentEnemy: tilts a soldier's spine once it takes aim. Off in
// the scene; the soldier behaviour switches it on.

#include "platform/core/Behaviour.h"

namespace vt {

class BodyRotateSegmentEnemy : public Behaviour {
public:
    Ref<Transform> rotateSegment;
    float segmentRotateDegree = 0;
    Ref<GameObject> cam;                   // declared, not used
    Ref<GameObject> orbitCameraComponent;  // declared, not used

    static void reflect(Reflector<BodyRotateSegmentEnemy>& r);

private:
    void lateUpdate() override;
};

}  // namespace vt
