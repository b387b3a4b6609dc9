/*
 * Defines the two graphics settings with their keys, automatic defaults and help texts; the
 * allowed values are only described here, not enforced.
 */
#include "platform/visual/QualitySettings.h"

namespace vt::quality {

const Setting<float> kResolutionScale{"graphics.resolution_scale", 0.f,
                                      "3D picture size per side, 0.5 to 1 of the screen's; 0 automatic (lowered while "
                                      "frames miss 60 fps); the UI stays at full size"};
const Setting<std::string> kShadows{"graphics.shadows", "auto",
                                    "sun shadows: auto (finer while frames keep 60 fps), high, low or off"};

}  // namespace vt::quality
