/*
 * Turns the object about the world axes, scaled by frame time: at RotationSpeed 5, a 0.02 s frame
 * turns 0.1 degrees per unit of axis movement.
 */
#include "game/weapons/ObjectRotateWithMouse.h"

#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace vt {

void ObjectRotateWithMouse::update() {
    const float step = RotationSpeed * Time::deltaTime();
    transform().rotate({Input::getAxis("Mouse X") * step, Input::getAxis("Mouse Y") * step, 0}, Space::World);
}

void ObjectRotateWithMouse::reflect(Reflector<ObjectRotateWithMouse>& r) {
    r.field("RotationSpeed", &ObjectRotateWithMouse::RotationSpeed);
}

}  // namespace vt
