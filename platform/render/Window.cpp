#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"

namespace vt {

namespace {

const Setting<bool> kFullscreen{"window.fullscreen", false, "start the window in fullscreen (F11 toggles it)"};

bool hasDisplayVariable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL's video subsystem for as long as a window needs it.
bool initVideo(std::string* why) {
    if (!hasDisplayVariable()) {
        if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("SDL cannot start video: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Each library opened with the flags of the one that opens it for real (SDL
// for libGL, Mesa's loader for its driver), so nothing changes but the time.
void preloadGlDriver() {
    const char* gl = std::getenv("SDL_VIDEO_GL_DRIVER");
    void* libGl = dlopen(gl && *gl ? gl : "libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    // Mesa looks in LIBGL_DRIVERS_PATH, else in dri/ beside its libraries (libGL's folder on Debian).
    std::string folder;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        folder = std::string_view(paths).substr(0, std::string_view(paths).find(':'));
    } else if (libGl) {
        char origin[4096] = {};
        if (dlinfo(libGl, RTLD_DI_ORIGIN, origin) == 0) folder = std::string(origin) + "/dri";
    }
    if (!folder.empty()) dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    // Both stay loaded for the process's life, as the window would keep them.
}

}  // namespace

GlDriverPreload::GlDriverPreload() {
    try {
        thread_ = std::thread(preloadGlDriver);
    } catch (const std::system_error&) {
        // No thread to spare: the window loads the driver itself, as it always could.
    }
}

GlDriverPreload::~GlDriverPreload() {
    if (thread_.joinable()) thread_.join();
}

bool Window::displayAvailable(std::string* why) {
    if (!initVideo(why)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

Window::Window(const WindowOptions& o) : hidden_(o.hidden) {
    std::string why;
    if (!initVideo(&why)) throw WindowError(why);
    if (Engine* e = Engine::tryCurrent()) {
        logicalWidth_ = e->screenWidth();
        logicalHeight_ = e->screenHeight();
    }
    const int w = o.width > 0 ? o.width : logicalWidth_;
    const int h = o.height > 0 ? o.height : logicalHeight_;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, o.debugContext ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The game draws into a framebuffer of its own and copies it here, so the
    // window's needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const bool full = o.fullscreen.value_or(kFullscreen.get());
    if (full && !o.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // A position that would put the window off every display is dropped (a monitor was unplugged).
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (o.x && o.y) {
        SDL_Rect bounds;
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d)
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && *o.x + 40 > bounds.x && *o.x < bounds.x + bounds.w - 40 &&
                *o.y >= bounds.y && *o.y < bounds.y + bounds.h - 40) {
                x = *o.x;
                y = *o.y;
            }
    }
    window_ = SDL_CreateWindow(o.title.c_str(), x, y, w, h, flags);
    if (!window_) {
        const std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + err);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string err = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no OpenGL 3.3 core context: " + err);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Hidden windows are for tests: never wait for a display refresh there.
    if (SDL_GL_SetSwapInterval(o.vsync && !o.hidden ? 1 : 0) != 0 && o.vsync && !o.hidden)
        Log::warn("vsync is not available: {}", SDL_GetError());
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = version ? version : "";
    debugOutput_ = o.debugContext && (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug"));
    updateMapping();
    // Game controllers: those plugged in now arrive as "added" events, like later ones.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::warn("no game controller support: {}", SDL_GetError());
    else padsStarted_ = true;
    Log::info("window {}x{} ({}), OpenGL {}", w, h, o.hidden ? "hidden" : "shown", glVersion_);
}

Window::~Window() {
    if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
    mapper_.closePads();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::takeGeometryChanged() {
    const bool changed = geometryChanged_;
    geometryChanged_ = false;
    return changed;
}

void Window::pumpEvents() {
    // A hidden test window never grabs the real mouse; its mapper still switches.
    const bool capture = Input::pointerCaptured() && focused_;
    if (capture != mapper_.captured()) {
        if (!hidden_ && SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0)
            Log::warn("cannot {} the mouse: {}", capture ? "capture" : "release", SDL_GetError());
        mapper_.setCaptured(capture);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.windowID != SDL_GetWindowID(window_)) continue;
        WindowSignals s;
        mapper_.handle(e, s);
        if (s.quit) closeRequested_ = true;
        if (s.focus) {
            focused_ = *s.focus;
            Input::injectFocus(focused_);
        }
        if (s.resized) updateMapping();
        if (s.resized || s.moved) geometryChanged_ = true;
        if (s.toggleFullscreen) toggleFullscreen();
    }
}

void Window::waitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    // So a window opened later in this run starts the way the player left it.
    Settings::set(kFullscreen.key(), on);
    updateMapping();
    geometryChanged_ = true;
}

void Window::setKeepAwake(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

int Window::x() const {
    int x = 0;
    SDL_GetWindowPosition(window_, &x, nullptr);
    return x;
}

int Window::y() const {
    int y = 0;
    SDL_GetWindowPosition(window_, nullptr, &y);
    return y;
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}

int Window::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

void Window::setLogicalSize(int width, int height) {
    logicalWidth_ = std::max(1, width);
    logicalHeight_ = std::max(1, height);
    updateMapping();
}

ViewportRect Window::viewport() const { return fitViewport(drawableWidth(), drawableHeight(), logicalWidth_, logicalHeight_); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::updateMapping() {
    mapper_.setScreenMapping(fitViewport(width(), height(), logicalWidth_, logicalHeight_), logicalWidth_, logicalHeight_);
}

}  // namespace vt
