#pragma once
// EventMapper: turns SDL window events into the engine's injectable input.
// The left mouse button is finger 0 (press Began, drag Moved, release
// Ended), positions in the game screen's pixels from the bottom-left; keys
// go by their lower-case SDL name ("escape" is the back key); the shortcuts
// space / left ctrl, right mouse / z and q / tab also drive the virtual
// buttons "fire", "zoom" and "weapon", held while any of their keys is.
// Window-level results (close, F11, focus, resize) are handed back.

#include <map>
#include <optional>
#include <set>
#include <string>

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

private:
    void key(const std::string& name, bool down);
    void source(const std::string& name, bool down);
    void pointerButton(bool down, Vector2 at);

    ViewportRect viewport_{0, 0, 1, 1};
    int logicalWidth_ = 1, logicalHeight_ = 1;
    std::set<std::string> heldKeys_;
    std::map<std::string, std::set<std::string>> heldVirtual_;  // virtual button -> the sources holding it
    bool fingerDown_ = false;
    Vector2 lastPointer_;
};

}  // namespace vt
