#pragma once
// The desktop's look settings: how the mouse and a gamepad's right stick
// turn the view. Declared here, below both the game's aiming that reads them
// and the settings page that changes them.

#include <string>

#include "platform/core/Settings.h"

namespace vt::look {

// "mouse": in a level the pointer is captured and the mouse turns the
// view; "touch": the mouse stays finger 0, dragged over the aim area.
extern const Setting<std::string> kAimScheme;
// The look input while zoomed, as a share of the unzoomed one.
extern const Setting<float> kZoomedSensitivity;
extern const Setting<bool> kInvertY;
extern const Setting<float> kPadDeadZone;  // of the stick's travel, round its centre
extern const Setting<float> kPadCurve;     // response exponent past the dead zone (1 linear)
extern const Setting<float> kPadSpeed;     // drag pixels per second at full deflection

inline bool mouseLook() { return kAimScheme.get() != "touch"; }

}  // namespace vt::look
