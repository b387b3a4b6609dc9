#pragma once
// LookInput: the desktop's ways to turn the turret, beside the touch drag:
// the mouse with its pointer captured (mouse-look) and a gamepad's right
// stick. Both come out as a drag in screen pixels for this frame (x right,
// y up), so they go through the turret's own path (its sensitivity, its
// smoothing and its limits) exactly as a finger's drag does. Its settings
// (platform/input/LookSettings.h) are changed on the settings page.

#include <string>

#include "platform/input/LookSettings.h"
#include "platform/math/Math.h"

namespace vt {
namespace look {

// The stick after its dead zone and response curve: each axis -1..1, zero
// inside the dead zone, rising from 0 at its edge to 1 at full travel.
Vector2 shapeStick(Vector2 raw, float deadZone, float curve);
// This frame's look drag: the captured mouse's motion and the right stick
// over `dt` seconds, damped by the zoomed sensitivity while zoomed, y
// flipped when "invert Y" is on.
Vector2 frameDrag(bool zoomed, float dt);

}  // namespace look
}  // namespace vt
