#pragma once
// OverlayPause: a full-screen ad or house ad holds the game paused (time
// scale 0) while it shows. Holds nest: the first saves the time scale, the
// last release puts it back, so two overlays at once do not leave the game
// paused or unpause it under the second.

namespace vt {

class OverlayPause {
public:
    static void hold();
    static void release();
    static bool held();
    static void reset();  // a fresh run: nothing is held
};

}  // namespace vt
