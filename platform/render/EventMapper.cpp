/*
 * Translates SDL events into calls on Input and into flags of WindowSignals. handle() is the
 * entry: keys and plain buttons pass through source(), which drops a state already reported, pad
 * buttons first pass through padButton(), which merges the pads, and the left mouse button becomes
 * a touch unless the pointer is captured. heldKeys_, fingerDown_ and each pad's held set remember
 * what is down, so that a lost focus, a mode change or an unplugged pad can still send the
 * releases. Pointer positions depend on the last setScreenMapping() call.
 */
#include "platform/render/EventMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/input/Input.h"

namespace vt {

namespace {

// SDL axes run from -32768 to 32767; the clamp in handle() brings the lowest value back to -1.
constexpr float kAxisMax = 32767.f;

// The unsigned char parameter matters: std::tolower is undefined for negative char values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// For a 1000 x 500 outer area and a 4 x 3 screen, wide is 3000 and tall is 2000, so the height
// stays 500, the width is 2000 / 3 = 666 and x is 167.
ViewportRect fitViewport(int outerWidth, int outerHeight, int logicalWidth, int logicalHeight) {
    if (outerWidth <= 0 || outerHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return {0, 0, std::max(outerWidth, 0), std::max(outerHeight, 0)};
    // Compare aspect ratios in integers so equal shapes fill exactly.
    const long long wide = static_cast<long long>(outerWidth) * logicalHeight;
    const long long tall = static_cast<long long>(outerHeight) * logicalWidth;
    ViewportRect v;
    if (wide > tall) {  // outer is wider: bars left and right
        v.height = outerHeight;
        v.width = static_cast<int>(tall / logicalHeight);
    } else {
        v.width = outerWidth;
        v.height = static_cast<int>(wide / logicalWidth);
    }
    v.x = (outerWidth - v.width) / 2;
    v.y = (outerHeight - v.height) / 2;
    return v;
}

void EventMapper::setScreenMapping(ViewportRect inWindow, int logicalWidth, int logicalHeight) {
    viewport_ = inWindow;
    // A size of at least 1 keeps the scale in toScreen() above zero.
    logicalWidth_ = std::max(1, logicalWidth);
    logicalHeight_ = std::max(1, logicalHeight);
}

// With a viewport of 800 x 600 at (100, 0) and a 400 x 300 screen, window point (500, 0) gives x =
// 400 * 0.5 = 200 and y = 299. Points in the black bars are not clamped and land outside the
// screen.
Vector2 EventMapper::toScreen(int windowX, int windowY) const {
    const float sx = static_cast<float>(logicalWidth_) / static_cast<float>(std::max(1, viewport_.width));
    const float sy = static_cast<float>(logicalHeight_) / static_cast<float>(std::max(1, viewport_.height));
    // Pixel rows count up from the bottom row (0) to the top row (height - 1).
    const float x = static_cast<float>(windowX - viewport_.x) * sx;
    const float yDown = static_cast<float>(windowY - viewport_.y) * sy;
    return {x, static_cast<float>(logicalHeight_ - 1) - yDown};
}

void EventMapper::handle(const SDL_Event& e, WindowSignals& out) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.focus = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.focus = false;
                    releaseAll();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
                case SDL_WINDOWEVENT_MOVED: out.moved = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            // F11 also goes on to source() as an ordinary key.
            if (e.key.keysym.sym == SDLK_F11 && down) out.toggleFullscreen = true;
            const std::string name = lower(SDL_GetKeyName(e.key.keysym.sym));
            if (!name.empty()) source(name, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (captured_) source("mouse left", down);
                else pointerButton(down, toScreen(e.button.x, e.button.y));
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                source("mouse right", down);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                source("mouse middle", down);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (captured_) {
                // Relative counts in game screen pixels, y up, so a turn feels the same at any window size.
                const float sx = static_cast<float>(logicalWidth_) / static_cast<float>(std::max(1, viewport_.width));
                const float sy = static_cast<float>(logicalHeight_) / static_cast<float>(std::max(1, viewport_.height));
                Input::injectMouseMotion({static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy});
                break;
            }
            // Remembered because a cancelled touch needs a position and has no event of its own to
            // take it from.
            lastPointer_ = toScreen(e.motion.x, e.motion.y);
            Input::injectPointerMove(lastPointer_);
            break;
        // SDL puts a device index in `which` when a pad is added, but an instance id when it is
        // removed.
        case SDL_CONTROLLERDEVICEADDED: padAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name) padButton(e.cbutton.which, std::string("pad ") + lower(name), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            if (!name) break;
            float v = std::clamp(static_cast<float>(e.caxis.value) / kAxisMax, -1.f, 1.f);
            // SDL's sticks point y down; the game's y is up, as on the screen.
            if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            Input::injectPadAxis(std::string("pad ") + lower(name), v);
            break;
        }
        default: break;
    }
}

void EventMapper::releaseAll() {
    // A button left in a pad's set would make padButton() go on counting it as held.
    for (auto& [id, pad] : pads_) pad.held.clear();
    // source() erases from heldKeys_, so the loop walks a copy.
    const std::set<std::string> keys = heldKeys_;
    for (const std::string& k : keys) source(k, false);
    if (fingerDown_) {
        fingerDown_ = false;
        Input::injectTouch(0, TouchPhase::Canceled, lastPointer_);
    }
}

// A physical key, mouse button or pad button.
void EventMapper::source(const std::string& name, bool down) {
    const bool wasHeld = heldKeys_.count(name) > 0;
    if (down == wasHeld) return;  // a release we never saw pressed, or a doubled press
    if (down) heldKeys_.insert(name);
    else heldKeys_.erase(name);
    Input::injectKey(name, down);
}

void EventMapper::setCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    if (captured && fingerDown_) {
        fingerDown_ = false;
        Input::injectTouch(0, TouchPhase::Canceled, lastPointer_);
    }
    // source() ignores this when the button was not held.
    if (!captured) source("mouse left", false);
}

EventMapper::~EventMapper() { closePads(); }

// A second call finds the map empty, so calling this before the destructor runs closes nothing
// twice.
void EventMapper::closePads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pads_.clear();
}

void EventMapper::padAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // The instance id stays with the pad while it is connected; the device index can shift as
    // others come and go.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {  // told twice about one pad
        // Opening an open controller raises SDL's reference count, and this drops the extra
        // reference.
        SDL_GameControllerClose(c);
        return;
    }
    pads_[id].controller = c;
    Input::injectPadCount(static_cast<int>(pads_.size()));
}

void EventMapper::padRemoved(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    // Its buttons would never be seen going up.
    const std::set<std::string> held = it->second.held;
    // Must run before the pad is erased, since padButton() looks it up. A button that another pad
    // holds stays down.
    for (const std::string& b : held) padButton(instanceId, b, false);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    pads_.erase(it);
    Input::injectPadCount(static_cast<int>(pads_.size()));
    if (pads_.empty()) return;
    // The sticks of the pad that went away must not keep turning the view.
    for (const char* axis : {"pad leftx", "pad lefty", "pad rightx", "pad righty", "pad lefttrigger", "pad righttrigger"})
        Input::injectPadAxis(axis, 0);
}

// If two pads hold "pad a" and one lets go, the other's set still has it, so source() is told true
// again and changes nothing. The release goes out with the last pad.
void EventMapper::padButton(int instanceId, const std::string& name, bool down) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return source(name, down);  // a pad we were not told of: taken as it comes
    if (down) it->second.held.insert(name);
    else it->second.held.erase(name);
    // Held while any pad holds it.
    for (const auto& [id, pad] : pads_)
        if (pad.held.count(name)) return source(name, true);
    source(name, false);
}

void EventMapper::pointerButton(bool down, Vector2 at) {
    lastPointer_ = at;
    // Drops the release that follows a press already cancelled by releaseAll() or setCaptured().
    if (down == fingerDown_) return;
    fingerDown_ = down;
    Input::injectTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, at);
}

}  // namespace vt
