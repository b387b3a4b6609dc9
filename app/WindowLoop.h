#pragma once
// The game in a window: opens it where and as large as the player left it
// (window.json in the data folder), steps the engine once per displayed frame
// with the measured frame time (at most 60 frames a second), and stops when
// the window is closed, the game quits, or a bound is reached. When the
// window loses focus the sound goes silent and one more frame runs, in which
// the game sees the focus go (a level pauses itself); then nothing steps
// until the focus is back. A screenshot, if asked for, is written as the run ends.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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
    // Every frame is 1/60 s of game time and none waits: a windowed test
    // runs as fast as the renderer goes, the same frames on every machine.
    bool fixedStep = false;
    // Every frame is 1/60 s of game time, paced as usual (recording and
    // playing replays, which must step the same in a window and headless).
    bool steadyStep = false;
    // Runs after the window's events were taken in, just before each frame.
    std::function<void()> beforeFrame;
    bool frameReport = false;  // print frame times and where they went (stderr) when the run ends
    // Away from the window nothing steps until the focus is back. A run with
    // a bound is a script's: nobody may be there to give the focus back (a
    // second window on the same display took it), so it goes on to its end.
    bool waitForFocus = true;
};

class Window;
class FrameReport;

// One window run taken a frame at a time, for loops that decide what each
// frame does (the autopilot). runWindowed is this with a bound.
class WindowSession {
public:
    // Opens the window; ok() is false (and the error logged) when it cannot.
    WindowSession(GameApp& app, const WindowRunOptions& options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    bool ok() const { return window_ != nullptr; }
    // Waits while the window has lost focus, then runs one frame with the
    // measured frame time and paces it. False, without a frame, once the
    // window is closed or the game quits.
    bool frame();
    int64_t frames() const { return frames_; }
    // Writes the screenshot asked for and closes the window; the exit code
    // as runWindowed gives it.
    int finish();

private:
    GameApp& app_;
    WindowRunOptions options_;
    Window* window_ = nullptr;
    std::chrono::steady_clock::duration budget_{};
    std::chrono::steady_clock::time_point last_{};
    std::chrono::steady_clock::time_point nextStart_{};  // the frame rate's grid: when the next frame is due
    int64_t frames_ = 0;
    bool finished_ = false;
    bool muted_ = false;
    bool geometryDirty_ = false;
    bool soundOpened_ = false;
    std::chrono::steady_clock::time_point lastGeometrySave_{};
    void saveGeometry();
    static void setMuted(bool muted);
    std::unique_ptr<FrameReport> report_;  // when asked for
    std::chrono::steady_clock::time_point lastStart_{};
    static constexpr int kStartupScenes = 4;
    std::string reportedScene_;
    int startupScenes_ = 0;
};

// Hands `play` a function that runs one frame (false once the run must stop):
// the engine's own frames headless, else a window's. For players that decide
// what each frame does (the autopilots). Returns 0, or runWindowed's code
// for the window's end.
using FrameFn = std::function<bool()>;
int playFrames(GameApp& app, bool headless, const WindowRunOptions& options,
               const std::function<void(const FrameFn&)>& play);

// Returns the exit code: 0 for a clean end, 1 when the window cannot open
// or the screenshot cannot be written (both logged). Preferences are
// committed by the GameApp when it goes.
int runWindowed(GameApp& app, const WindowRunOptions& options);

}  // namespace vt
