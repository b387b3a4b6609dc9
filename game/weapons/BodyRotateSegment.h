#pragma once
// BodyRotateSegment: turns a body part (the gunner's upper body) with the
// view. It takes the camera on the object named "Camera" and, after each
// frame's movement, copies the local orientation of that camera's parent
// onto `rotateSegment`.

#include "platform/core/Behaviour.h"

namespace vt {

class Camera;

class BodyRotateSegment : public Behaviour {
public:
    Ref<Transform> rotateSegment;
    Ref<Camera> cam;

    static void reflect(Reflector<BodyRotateSegment>& r);

private:
    void start() override;
    void lateUpdate() override;
};

}  // namespace vt
