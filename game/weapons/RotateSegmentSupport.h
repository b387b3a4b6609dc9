#pragma once
// What the two segment followers share: finding the view camera and copying
// its rig's local orientation onto a segment.

#include "platform/core/Camera.h"
#include "platform/core/Core.h"

namespace vt::segment {

inline constexpr std::string_view kCameraObject = "Camera";

// The camera on the object named "Camera"; logs and returns null when there is none.
inline Camera* findViewCamera(const GameObject& follower) {
    GameObject* holder = GameObject::find(kCameraObject);
    Camera* cam = holder ? holder->getComponent<Camera>() : nullptr;
    if (!cam) Log::warn("'{}': no camera on an object named \"{}\"; the segment stays as it is", follower.path(), kCameraObject);
    return cam;
}

inline void follow(const Ref<Camera>& cam, const Ref<Transform>& segment) {
    if (!cam || !segment) return;
    const Transform* rig = cam->transform().parent();
    if (rig) segment->setLocalEulerAngles(rig->localEulerAngles());
}

}  // namespace vt::segment
