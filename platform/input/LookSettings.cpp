/*
 * Defines the look settings, each with its key, starting value and help text. The header's extern
 * declarations give these const objects external linkage, so every file that includes it shares
 * the same instances.
 */
#include "platform/input/LookSettings.h"

namespace vt::look {

// mouseLook() compares with "touch" alone, so any other text, a misspelling included, selects
// mouse look.
const Setting<std::string> kAimScheme{"input.aim", "mouse",
                                      "\"mouse\": the mouse turns the view with its pointer captured in a level (left button "
                                      "fires, right zooms); \"touch\": drag over the aim area as on a phone"};
const Setting<float> kZoomedSensitivity{"input.look.zoomed_sensitivity", 0.5f,
                                        "mouse and stick turning while zoomed, as a share of the unzoomed turning"};
const Setting<bool> kInvertY{"input.look.invert_y", false, "mouse and stick: pushing forward looks down"};
const Setting<float> kPadDeadZone{"input.pad.dead_zone", 0.15f, "right stick: travel round the centre that does nothing (0-0.9)"};
const Setting<float> kPadCurve{"input.pad.curve", 2.0f, "right stick: response exponent (1 linear, 2 finer near the centre)"};
const Setting<float> kPadSpeed{"input.pad.speed", 1000.f, "right stick: turning at full deflection, in drag pixels a second"};

}  // namespace vt::look
