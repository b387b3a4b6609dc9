#pragma once
// Input: what the player did this frame. Touches (finger id, phase,
// position), the pointer (finger 0 drives it; the mouse is finger 0 in a
// window), keys by name and the game's virtual buttons ("back" is Escape).
// Everything is injectable: the SDL backend, the driver and tests all feed
// events through inject*(), and they show up at the next frame's input step;
// a press and a release that arrive together show in two frames, one each.
// Screen positions are pixels from the bottom-left.
//
// The desktop adds the mouse with its pointer captured (mouse-look) and a
// gamepad. Mouse buttons ("mouse left", "mouse right", "mouse middle") and
// gamepad buttons ("pad a", "pad b", "pad x", "pad y", "pad start",
// "pad back", "pad dpup", "pad dpdown", "pad dpleft", "pad dpright",
// "pad leftshoulder", "pad rightshoulder", and the triggers "pad lefttrigger"
// and "pad righttrigger", held past half way) read as keys. A virtual button
// is held while it was injected itself or while any of its bound sources is
// (bindings: Input::binding; the settings "input.bind.<button>").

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
    // Motion: relative mouse motion in position. PadAxis: the axis named in
    // key, its value in position.x. PadCount: pads connected in finger.
    // Focus: the window's focus in down.
    enum class Kind { Touch, Key, Pointer, Motion, PadAxis, PadCount, Focus };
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
    // Every key, mouse button and pad button that went down this frame (not
    // the virtual buttons they stand for), by name.
    static std::vector<std::string> keysDown();

    // Injection: takes effect at the next input step. Throws std::logic_error
    // without a running engine.
    static void injectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void injectKey(std::string_view name, bool down);
    // The mouse moving in a window: drags finger 0 while it is down, else
    // moves only the pointer (and the "Mouse X"/"Mouse Y" axes).
    static void injectPointerMove(Vector2 position);

    // Mouse-look: the relative motion of a captured mouse this frame (pixels,
    // x right, y up); zero when nothing moved. Also added to "Mouse X"/"Mouse Y".
    static Vector2 mouseMotion();
    static void injectMouseMotion(Vector2 delta);
    // The pointer is captured while game code asks for it every frame
    // (requestPointerCapture, seen from the next input step on) and the player
    // has not let it go with the back key since; a press of finger 0 (a click)
    // while it is still asked for takes it again. The window hides and locks
    // the cursor while it is captured, and sends mouse buttons instead of
    // finger 0.
    static bool pointerCaptured();
    static void requestPointerCapture();

    // Gamepad axes: "pad leftx", "pad lefty", "pad rightx", "pad righty"
    // (-1..1, x right, y up) and "pad lefttrigger", "pad righttrigger" (0..1).
    // They hold their last value; other names read 0. Several pads act as one.
    static float padAxis(std::string_view axis);
    static int padCount();
    static void injectPadAxis(std::string_view axis, float value);
    static void injectPadCount(int connected);

    // Whether the window has the keyboard focus (always, headless), and
    // whether it went away in this frame's input step (the game pauses then).
    static bool hasFocus();
    static bool focusLost();
    static void injectFocus(bool focused);

    // The sources bound to a virtual button, as the settings give them.
    static std::vector<std::string> binding(std::string_view button);
    // Drops injected events that have not reached an input step yet.
    static void clearInjected();
    // Called with every event as it is injected, from any source; one at a
    // time, empty to stop. Throws std::logic_error without a running engine.
    static void observeInjected(std::function<void(const InjectedInput&)> observer);
};

// Parses "began", "moved", "stationary", "ended", "cancelled"/"canceled".
bool parseTouchPhase(std::string_view text, TouchPhase& phase);

}  // namespace vt
