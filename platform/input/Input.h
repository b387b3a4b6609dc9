#pragma once
// Input: what the player did this frame. Touches (finger id, phase,
// position), the pointer (finger 0 drives it; the mouse is finger 0 in a
// window), keys by name and the game's virtual buttons ("back" is Escape).
// Everything is injectable: the SDL backend, the driver and tests all feed
// events through inject*(), and they show up at the next frame's input step.
// Screen positions are pixels from the bottom-left.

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

class Input {
public:
    static int touchCount();
    static Touch getTouch(int index);  // index into this frame's touches, 0 <= index < touchCount()
    static const std::vector<Touch>& touches();

    // The pointer: finger 0. Button 0 is "finger 0 is down".
    static Vector3 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);  // went down this frame
    static bool getMouseButtonUp(int button);    // went up this frame
    // "Mouse X" / "Mouse Y": pointer movement this frame in pixels (scaled like a mouse axis).
    static float getAxis(std::string_view axis);

    // Keys by lower-case SDL name ("escape", "space", "a", "left shift") and the
    // virtual buttons "back", "fire", "zoom", "weapon".
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);

    // Injection: takes effect at the next input step.
    static void injectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void injectKey(std::string_view name, bool down);
    static void clearInjected();
};

// Parses "began", "moved", "stationary", "ended", "cancelled"/"canceled".
bool parseTouchPhase(std::string_view text, TouchPhase& phase);

}  // namespace vt
