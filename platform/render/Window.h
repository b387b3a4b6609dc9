#pragma once
// Window: the desktop window with its OpenGL 3.3 core context (SDL2 and
// libepoxy). Resizable, with a fullscreen toggle (F11, and the setting
// "window.fullscreen" at start), vsync, and a hidden mode for tests and
// screenshots. pumpEvents() feeds mouse and keys to the engine's input (see
// EventMapper) and reports focus and closing, so the run loop can pause or
// stop; the game screen keeps its logical size and is letterboxed into
// whatever size the window has.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/render/EventMapper.h"

struct SDL_Window;

namespace vt {

#ifdef NDEBUG
inline constexpr bool kDebugGl = false;
#else
inline constexpr bool kDebugGl = true;
#endif

struct WindowOptions {
    std::string title = "Vantorra 3D";
    int width = 0;   // 0: the running engine's screen size (else 1280 x 800)
    int height = 0;
    std::optional<int> x, y;  // where on the desktop; unset: centred
    bool hidden = false;  // never shown: for tests and screenshots
    std::optional<bool> fullscreen;  // unset: the "window.fullscreen" setting
    bool vsync = true;
    bool debugContext = kDebugGl;  // a GL debug context whose messages reach the log
};

// Loads the GL driver's libraries on a thread of its own, from before the
// first scene is built: the window's opening then finds them in memory
// instead of loading (and relocating) them itself, a third of its time in
// software GL. Loading is all it does: no display is opened, and a library
// that is not there is skipped. The driver opened is Mesa's (one file for all
// its drivers); another vendor's GL is loaded by the window as before.
class GlDriverPreload {
public:
    GlDriverPreload();
    ~GlDriverPreload();  // waits for the loading: never cut off inside the dynamic linker
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

private:
    std::thread thread_;
};

// No display, or no GL 3.3 core context to be had.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    // Throws WindowError when there is no display or no suitable context.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window could be opened here; `why` says why not.
    static bool displayAvailable(std::string* why = nullptr);

    // Handles every pending event: input goes to Input, F11 toggles
    // fullscreen, focus and close requests are remembered. First the cursor
    // is captured or let go, as the input layer's pointer capture says.
    void pumpEvents();
    // Whether the window was resized, moved or switched to or from
    // fullscreen since the last call.
    bool takeGeometryChanged();
    // Sleeps until an event arrives or `milliseconds` pass (a paused game idles here).
    void waitForEvent(int milliseconds);
    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }
    // Starts focused and only loses focus when the system says so (a
    // window under a bare X server may never be told it has it).
    bool focused() const { return focused_; }
    bool hidden() const { return hidden_; }

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    void setKeepAwake(bool on);

    // Where the window sits on the desktop (its top-left), and whether it is maximised.
    int x() const;
    int y() const;
    int width() const;   // window size in window coordinates
    int height() const;
    int drawableWidth() const;  // in framebuffer pixels (differs on HiDPI screens)
    int drawableHeight() const;
    // The game screen's size and where it sits in the drawable.
    int logicalWidth() const { return logicalWidth_; }
    int logicalHeight() const { return logicalHeight_; }
    void setLogicalSize(int width, int height);
    ViewportRect viewport() const;

    void makeCurrent();
    void swap();
    // Whether the context reports GL debug output (KHR_debug).
    bool hasDebugOutput() const { return debugOutput_; }
    const std::string& glVersion() const { return glVersion_; }

    EventMapper& events() { return mapper_; }

private:
    void updateMapping();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    EventMapper mapper_;
    int logicalWidth_ = 1280, logicalHeight_ = 800;
    bool hidden_ = false;
    bool focused_ = true;
    bool closeRequested_ = false;
    bool geometryChanged_ = false;
    bool padsStarted_ = false;
    bool debugOutput_ = false;
    std::string glVersion_;
};

}  // namespace vt
