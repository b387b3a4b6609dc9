#pragma once
// CursorRotationSegment: turns a cursor part with the view. It takes the
// camera on the object named "Camera" and, after each frame's movement,
// copies the local orientation of that camera's parent (the turning rig)
// onto `rotateSegment`. The turret two levels above the camera is kept at
// hand in `rotationController`.

#include "platform/core/Behaviour.h"

namespace vt {

class Camera;
class RotationController;

class CursorRotationSegment : public Behaviour {
public:
    Ref<Transform> rotateSegment;
    Ref<Camera> cam;
    Ref<RotationController> rotationController;

    static void reflect(Reflector<CursorRotationSegment>& r);

private:
    void start() override;
    void lateUpdate() override;
};

}  // namespace vt
