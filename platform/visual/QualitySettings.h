#pragma once
// The graphics quality settings: how large the 3D picture is drawn and how
// fine the sun's shadows are. Declared here, below both the renderer that
// reads them and the settings page that changes them.

#include <string>

#include "platform/core/Settings.h"

namespace vt::quality {

// The 3D pass's size per side, 0.5 to 1 of the screen's; 0: automatic (full
// size while frames keep 60 fps, smaller while they do not). The UI is
// always drawn at the screen's full size.
extern const Setting<float> kResolutionScale;
// "auto", "high", "low" or "off".
extern const Setting<std::string> kShadows;

// The scales and shadow levels the settings page steps through, in order.
inline constexpr float kScaleSteps[] = {0.f, 1.f, 0.85f, 0.7f, 0.5f};
inline const char* const kShadowSteps[] = {"auto", "high", "low", "off"};

}  // namespace vt::quality
