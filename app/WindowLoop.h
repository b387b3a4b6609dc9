#pragma once
// The game in a window: opens it, steps the engine once per displayed frame
// with the measured frame time (at most 60 frames a second), pauses while
// the window has lost focus (nothing steps; the time scale is left alone)
// and stops when the window is closed, the game quits, or a bound is
// reached. A screenshot, if asked for, is written as the run ends.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vt {

class GameApp;

struct WindowRunOptions {
    std::optional<int64_t> frames;    // stop after this many frames
    std::optional<double> seconds;    // or after this much unscaled game time
    std::filesystem::path screenshot; // PNG written when the run ends; empty: none
    bool hidden = false;              // no visible window (tests, screenshots)
    std::string title = "Vantorra 3D";
    int maxFps = 60;
};

// Returns the exit code: 0 for a clean end, 1 when the window cannot open
// or the screenshot cannot be written (both logged). Preferences are
// committed by the GameApp when it goes.
int runWindowed(GameApp& app, const WindowRunOptions& options);

}  // namespace vt
