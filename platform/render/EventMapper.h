#pragma once
// EventMapper: turns SDL window events into the engine's injectable input.
// The left mouse button is finger 0 (press Began, drag Moved, release
// Ended), positions in the game screen's pixels from the bottom-left; keys
// go by their lower-case SDL name ("escape" is the back key), the right
// mouse button is the key "mouse right". While the pointer is captured
// (mouse-look) the left button is the key "mouse left" and motion is
// relative. Game controllers (SDL's game controller API, plugged in or out
// at any time) send "pad <button>" keys and "pad <axis>" axes. What the keys
// mean (the virtual buttons) is the input layer's bindings, not decided here.
// Window-level results (close, F11, focus, resize, move) are handed back.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Math.h"

union SDL_Event;

namespace vt {

// The rectangle of an outer area (window or drawable) where the game screen shows,
// from the outer area's top-left.
struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewportRect&) const = default;
};

// The largest rectangle of the logical aspect ratio centred in the outer
// area (black bars fill the rest), so the game keeps its screen shape
// whatever the window does.
ViewportRect fitViewport(int outerWidth, int outerHeight, int logicalWidth, int logicalHeight);

struct WindowSignals {
    bool quit = false;
    bool toggleFullscreen = false;
    bool resized = false;
    bool moved = false;
    std::optional<bool> focus;  // set when focus was gained (true) or lost (false)
};

class EventMapper {
public:
    // Where the game screen (logical pixels) sits in window coordinates.
    void setScreenMapping(ViewportRect inWindow, int logicalWidth, int logicalHeight);
    // Window point (top-left origin) to game screen pixels (bottom-left origin).
    Vector2 toScreen(int windowX, int windowY) const;

    void handle(const SDL_Event& event, WindowSignals& out);
    // Lets go of every held key and button and cancels a press, as when the
    // window loses focus and would never see the releases.
    void releaseAll();

    // Mouse-look on or off: a press of finger 0 is cancelled on the way in,
    // a held "mouse left" let go on the way out.
    void setCaptured(bool captured);
    bool captured() const { return captured_; }

    ~EventMapper();
    EventMapper() = default;
    EventMapper(const EventMapper&) = delete;
    EventMapper& operator=(const EventMapper&) = delete;
    size_t padCount() const { return pads_.size(); }
    // Closes every open controller (before SDL's controller subsystem stops).
    void closePads();

private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        std::set<std::string> held;  // its buttons that are down
    };
    void source(const std::string& name, bool down);
    void pointerButton(bool down, Vector2 at);
    void padAdded(int deviceIndex);
    void padRemoved(int instanceId);
    void padButton(int instanceId, const std::string& name, bool down);

    ViewportRect viewport_{0, 0, 1, 1};
    int logicalWidth_ = 1, logicalHeight_ = 1;
    std::set<std::string> heldKeys_;
    bool fingerDown_ = false;
    bool captured_ = false;
    Vector2 lastPointer_;
    std::map<int, Pad> pads_;  // by joystick instance id
};

}  // namespace vt
