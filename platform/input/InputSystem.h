#pragma once
// InputSystem: the engine's per-run input state behind the static Input
// calls. Events are queued by inject*() and applied at the frame's input step
// (step 1), so everything a frame reads was settled before its first update.
//
// A frame shows at most one press or release per finger and per key: an
// event that would hide an earlier one of the same frame (a tap whose began
// and ended arrive together, a key pressed and released between two frames)
// waits for the next frame instead of being lost. Moves of a finger that is
// already down merge into one Moved frame.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace vt {

class InputSystem final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Input;

    // The running engine's input system (made on first use); null without an engine.
    static InputSystem* current();

    const std::vector<Touch>& touches() const { return touches_; }

    // The pointer follows finger 0, and a hovering mouse between presses.
    Vector2 pointerPosition() const { return pointer_; }
    Vector2 pointerDelta() const { return pointerDelta_; }  // this frame, in pixels
    bool pointerHeld() const;
    bool pointerWentDown() const;
    bool pointerWentUp() const;
    // "Mouse X" / "Mouse Y"; anything else reads 0 (with one warning per name).
    float axis(std::string_view name);

    // Key names are matched without regard to case; "back" includes its keys.
    bool keyHeld(std::string_view name) const;
    bool keyWentDown(std::string_view name) const;
    bool keyWentUp(std::string_view name) const;
    std::vector<std::string> keysWentDown() const;

    void injectTouch(int fingerId, TouchPhase phase, Vector2 position);
    void injectKey(std::string_view name, bool down);
    // The mouse moving: drags finger 0 while it is down, else moves the pointer only.
    void injectPointerMove(Vector2 position);
    void injectMouseMotion(Vector2 delta);
    void injectPadAxis(std::string_view axis, float value);
    void injectPadCount(int connected);
    void injectFocus(bool focused);
    void clearInjected() { pending_.clear(); }
    bool hasFocus() const { return focused_; }
    bool focusLost() const { return focusLost_; }

    Vector2 mouseMotion() const { return motion_; }
    bool pointerCaptured() const { return captured_; }
    // Asked during a frame, it holds from the next input step.
    void requestPointerCapture() { captureAsked_ = true; }
    float padAxis(std::string_view name) const;
    int padCount() const { return padCount_; }

    // The sources bound to a virtual button (lower case), from the settings
    // "input.bind.<button>"; an unknown button has none.
    static std::vector<std::string> binding(std::string_view button);
    // The virtual buttons that have bindings, in the order the settings page lists them.
    static const std::vector<std::string>& boundButtons();
    // Trigger travel that presses ("pad lefttrigger" as a key) and that lets go again.
    static constexpr float kTriggerPress = 0.5f, kTriggerRelease = 0.35f;
    void setObserver(std::function<void(const InjectedInput&)> observer) { observer_ = std::move(observer); }
    size_t pendingCount() const { return pending_.size(); }
    // Drops queued events beyond the first `keep`: a replay in a window
    // ignores what the real mouse and keyboard did meanwhile.
    void dropPending(size_t keep) {
        if (pending_.size() > keep) pending_.resize(keep);
    }

    void sampleInput() override;

private:
    struct TouchEvent {
        int finger;
        TouchPhase phase;
        Vector2 position;
    };
    struct KeyEvent {
        std::string name;
        bool down;
    };
    struct PointerEvent {
        Vector2 position;
    };
    struct MotionEvent {
        Vector2 delta;
    };
    struct PadAxisEvent {
        std::string axis;
        float value;
    };
    struct PadCountEvent {
        int connected;
    };
    struct FocusEvent {
        bool focused;
    };
    using Event = std::variant<TouchEvent, KeyEvent, PointerEvent, MotionEvent, PadAxisEvent, PadCountEvent, FocusEvent>;

    struct Finger {
        Touch touch;
        Vector2 frameStart;     // where it was when this frame began
        double lastChange = 0;  // unscaled time of its last change
    };

    // Fingers and keys that were pressed or released this frame; later events for them wait.
    struct Changed {
        std::vector<int> fingers;
        std::vector<std::string> keys;
        bool finger(int id) const;
        bool key(std::string_view name) const;
    };

    void beginFrame();
    // Each returns false when the event has to wait for the next frame.
    bool apply(const TouchEvent& e, Changed& changed);
    bool apply(const KeyEvent& e, Changed& changed);
    bool apply(const PointerEvent& e, Changed& changed);
    bool apply(const MotionEvent& e, Changed& changed);
    bool apply(const PadAxisEvent& e, Changed& changed);
    bool apply(const PadCountEvent& e, Changed& changed);
    bool apply(const FocusEvent& e, Changed& changed);
    void updateCapture();
    void press(Finger& f, int id, Vector2 position);
    void moveTo(Finger& f, Vector2 position);
    void touched(Finger& f);
    void finishFrame();
    Finger* findFinger(int id);
    const Finger* findFinger(int id) const;
    using KeySet = std::set<std::string, std::less<>>;
    bool anyHeld(const KeySet& keys, std::string_view name) const;
    const std::vector<std::string>& cachedBinding(std::string_view button) const;
    mutable std::map<std::string, std::vector<std::string>, std::less<>> bindingCache_;
    mutable uint64_t bindingGeneration_ = 0;

    std::function<void(const InjectedInput&)> observer_;
    std::vector<Event> pending_;
    std::vector<Finger> fingers_;  // in the order they began
    std::vector<Touch> touches_;   // the fingers' touches, as game code reads them
    KeySet held_, heldBefore_;
    Vector2 pointer_, pointerAtFrameStart_, pointerDelta_;
    double now_ = 0;
    KeySet unknownAxes_;
    Vector2 motion_;
    bool captureAsked_ = false, captured_ = false, releasedByBack_ = false;
    std::map<std::string, float, std::less<>> padAxes_;
    int padCount_ = 0;
    bool focused_ = true, focusLost_ = false;
};

}  // namespace vt
