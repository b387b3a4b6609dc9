#pragma once
// Input: what the player did this frame. Touches (finger id, phase,
// position), the pointer (finger 0 drives it; the mouse is finger 0 in a
// window), keys by name and the game's virtual buttons ("back" is Escape).
// Everything is injectable: the SDL backend, the driver and tests all feed
// events through inject*(), and they show up at the next frame's input step;
// a press and a release that arrive together show in two frames, one each.
// Screen positions are pixels from the bottom-left.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace vt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0;
    int tapCount = 1;
};

// One injected event as it was queued (for recording replays).
struct InjectedInput {
    enum class Kind { Touch, Key, Pointer };
    Kind kind = Kind::Touch;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // touch and pointer
    std::string key;   // normalised name
    bool down = false;
};

class Input {
public:
    static int touchCount();
    static Touch getTouch(int index);  // index into this frame's touches, 0 <= index < touchCount()
                                       // (std::out_of_range otherwise)
    // In the order the fingers went down; valid until the next input step.
    static const std::vector<Touch>& touches();

    // The pointer: finger 0. Button 0 is "finger 0 is down".
    static Vector3 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);  // went down this frame
    static bool getMouseButtonUp(int button);    // went up this frame
    // "Mouse X" / "Mouse Y": pointer movement this frame in pixels (no sensitivity applied;
    // a touch that lands somewhere new is a jump, not a movement). Other axes read 0.
    static float getAxis(std::string_view axis);

    // Keys by lower-case SDL name ("escape", "space", "a", "left shift"; any case
    // is accepted) and the virtual buttons "back", "fire", "zoom", "weapon".
    // "back" is also down while Escape (or the "AC Back" key) is.
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);

    // Injection: takes effect at the next input step. Throws std::logic_error
    // without a running engine.
    static void injectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void injectKey(std::string_view name, bool down);
    // The mouse moving in a window: drags finger 0 while it is down, else
    // moves only the pointer (and the "Mouse X"/"Mouse Y" axes).
    static void injectPointerMove(Vector2 position);
    // Drops injected events that have not reached an input step yet.
    static void clearInjected();
    // Called with every event as it is injected, from any source; one at a
    // time, empty to stop. Throws std::logic_error without a running engine.
    static void observeInjected(std::function<void(const InjectedInput&)> observer);
};

// Parses "began", "moved", "stationary", "ended", "cancelled"/"canceled".
bool parseTouchPhase(std::string_view text, TouchPhase& phase);

}  // namespace vt
