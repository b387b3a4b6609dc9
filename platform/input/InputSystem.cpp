/*
 * Turns queued input events into a steady picture of each frame. The inject functions only report
 * to the observer and append to pending_; sampleInput() then resets the per-frame state, applies
 * the queue, publishes touches and pointer movement, and settles the pointer capture. A finger or
 * key goes down or up at most once per step, and an event that would change it again stays queued
 * for the next one. Key reads compare held_ with heldBefore_ and resolve virtual buttons through
 * bindings cached from the settings.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace vt {

namespace {

using Sources = std::vector<std::string>;

// What drives each virtual button unless the settings say otherwise. The
// keyboard and mouse stand in for the on-screen controls; the gamepad plays
// the same game (right trigger fires, left zooms, Y swaps, Start pauses, B is
// back) and moves through the menus with the D-pad and A.
struct Binding {
    const char* button;
    Setting<Sources> setting;
};

// Building this array declares the settings, since the Setting constructor registers its key and
// default. A button missing here has no sources and reads only as a key of its own name.
const Binding kBindings[] = {
    {"fire", {"input.bind.fire", {"space", "left ctrl", "mouse left", "pad righttrigger"}, "what holds the fire button"}},
    {"zoom", {"input.bind.zoom", {"mouse right", "z", "pad lefttrigger"}, "what presses the zoom button"}},
    {"weapon", {"input.bind.weapon", {"q", "tab", "pad y"}, "what swaps to the rocket launcher and back"}},
    {"pause", {"input.bind.pause", {"p", "pad start"}, "what pauses a level"}},
    {"back", {"input.bind.back", {"escape", "ac back", "pad b"}, "the back key (Escape always is one)"}},
    {"menu up", {"input.bind.menu_up", {"up", "pad dpup"}, "moves the focus up the page's buttons"}},
    {"menu down", {"input.bind.menu_down", {"down", "pad dpdown"}, "moves the focus down the page's buttons"}},
    {"menu left", {"input.bind.menu_left", {"left", "pad dpleft"}, "moves the focus left"}},
    {"menu right", {"input.bind.menu_right", {"right", "pad dpright"}, "moves the focus right"}},
    {"menu press", {"input.bind.menu_press", {"return", "keypad enter", "pad a"}, "presses the focused button"}},
};

// Triggers differ from sticks twice: their range is 0..1, and they also act as keys.
bool isTrigger(std::string_view axis) { return axis == "pad lefttrigger" || axis == "pad righttrigger"; }

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Spares the common lookup a string copy. It has to be true for every name that normalised() would
// change, or keyName() would search for a spelling that is never stored.
bool needsNormalising(std::string_view name) {
    if (name.empty()) return false;
    if (name.front() == ' ' || name.back() == ' ') return true;
    return std::any_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

// Trims outer spaces and lowers the case, keeping inner spaces: " Left Shift " becomes "left
// shift". A name of spaces alone becomes empty.
std::string normalised(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The name as keys are stored; copies into `storage` only when it has to change.
std::string_view keyName(std::string_view name, std::string& storage) {
    // The result views either name or storage, so both must live as long as it is used.
    if (!needsNormalising(name)) return name;
    storage = normalised(name);
    return storage;
}

}  // namespace

InputSystem* InputSystem::current() {
    Engine* e = Engine::tryCurrent();
    return e ? &e->system<InputSystem>() : nullptr;
}

// ---- reading ----------------------------------------------------------------

bool InputSystem::pointerHeld() const {
    const Finger* f = findFinger(0);
    // A finger that ended stays in fingers_ for one more frame, so finding it is not enough.
    return f && !ended(f->touch.phase);
}

bool InputSystem::pointerWentDown() const {
    const Finger* f = findFinger(0);
    return f && f->touch.phase == TouchPhase::Began;
}

bool InputSystem::pointerWentUp() const {
    const Finger* f = findFinger(0);
    return f && ended(f->touch.phase);
}

float InputSystem::axis(std::string_view name) {
    if (name == "Mouse X") return pointerDelta_.x + motion_.x;
    if (name == "Mouse Y") return pointerDelta_.y + motion_.y;
    // insert() reports true only for a new name, so an axis polled every frame warns once.
    if (unknownAxes_.insert(std::string(name)).second) Log::warn("no input axis '{}'; it reads 0", name);
    return 0;
}

// Reads the settings afresh and cleans the list: names are normalised, empty ones and duplicates
// dropped, so {"Q", "q ", "tab"} gives {"q", "tab"}. An unknown button gives an empty list.
std::vector<std::string> InputSystem::binding(std::string_view button) {
    for (const Binding& b : kBindings) {
        if (b.button != button) continue;
        Sources sources;
        for (const std::string& s : b.setting.get()) {
            std::string n = normalised(s);
            if (!n.empty() && std::find(sources.begin(), sources.end(), n) == sources.end()) sources.push_back(std::move(n));
        }
        // The hardware back key cannot be bound away: a player must always be able to leave a page.
        if (button == "back" && std::find(sources.begin(), sources.end(), "escape") == sources.end())
            sources.insert(sources.begin(), "escape");
        return sources;
    }
    return {};
}

const std::vector<std::string>& InputSystem::boundButtons() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Binding& b : kBindings) out.emplace_back(b.button);
        return out;
    }();
    return names;
}

// Rebuilds all bindings when the settings generation has moved, so a changed binding works at the
// next lookup. The returned reference holds only until the next rebuild.
const std::vector<std::string>& InputSystem::cachedBinding(std::string_view button) const {
    static const std::vector<std::string> none;
    if (bindingGeneration_ != Settings::generation()) {
        bindingCache_.clear();
        for (const std::string& b : boundButtons()) bindingCache_[b] = binding(b);
        bindingGeneration_ = Settings::generation();
    }
    const auto it = bindingCache_.find(button);
    return it == bindingCache_.end() ? none : it->second;
}

// True when the name itself is in the set or one of its bound sources is. Sources are looked up as
// plain keys, not resolved again as virtual buttons.
bool InputSystem::anyHeld(const KeySet& keys, std::string_view name) const {
    if (keys.empty()) return false;  // most frames: no key at all, so no binding to look up
    if (keys.contains(name)) return true;
    for (const std::string& k : cachedBinding(name))
        if (keys.contains(k)) return true;
    return false;
}

bool InputSystem::keyHeld(std::string_view name) const {
    std::string storage;
    return anyHeld(held_, keyName(name, storage));
}

bool InputSystem::keyWentDown(std::string_view name) const {
    std::string storage;
    const std::string_view n = keyName(name, storage);
    // The comparison covers the button as a whole: with "fire" held by space, pressing left ctrl
    // too is no new press.
    return anyHeld(held_, n) && !anyHeld(heldBefore_, n);
}

bool InputSystem::keyWentUp(std::string_view name) const {
    std::string storage;
    const std::string_view n = keyName(name, storage);
    // Likewise a release shows only once the last source holding the button is up.
    return !anyHeld(held_, n) && anyHeld(heldBefore_, n);
}

// Compares the stored keys themselves, so two sources of one button are listed separately.
std::vector<std::string> InputSystem::keysWentDown() const {
    std::vector<std::string> out;
    for (const std::string& k : held_)
        if (!heldBefore_.contains(k)) out.push_back(k);
    return out;
}

// ---- injection --------------------------------------------------------------

void InputSystem::injectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    // The observer hears of the event before it is queued, at injection time and not when it takes
    // effect.
    if (observer_) observer_({InjectedInput::Kind::Touch, fingerId, phase, position, {}, false});
    pending_.emplace_back(TouchEvent{fingerId, phase, position});
}

void InputSystem::injectKey(std::string_view name, bool down) {
    std::string n = normalised(name);
    if (n.empty()) throw std::invalid_argument("a key needs a name");
    // The observer gets a copy of the normalised name; the move into the queue must come after it.
    if (observer_) observer_({InjectedInput::Kind::Key, 0, TouchPhase::Began, {}, n, down});
    pending_.emplace_back(KeyEvent{std::move(n), down});
}

void InputSystem::injectPointerMove(Vector2 position) {
    if (observer_) observer_({InjectedInput::Kind::Pointer, 0, TouchPhase::Began, position, {}, false});
    pending_.emplace_back(PointerEvent{position});
}

void InputSystem::injectPadAxis(std::string_view axis, float value) {
    std::string n = normalised(axis);
    if (n.empty()) throw std::invalid_argument("a gamepad axis needs a name");
    if (observer_) observer_({InjectedInput::Kind::PadAxis, 0, TouchPhase::Began, {value, 0}, n, false});
    pending_.emplace_back(PadAxisEvent{std::move(n), value});
}

void InputSystem::injectMouseMotion(Vector2 delta) {
    if (observer_) observer_({InjectedInput::Kind::Motion, 0, TouchPhase::Began, delta, {}, false});
    pending_.emplace_back(MotionEvent{delta});
}

void InputSystem::injectPadCount(int connected) {
    if (observer_) observer_({InjectedInput::Kind::PadCount, connected, TouchPhase::Began, {}, {}, false});
    pending_.emplace_back(PadCountEvent{connected});
}

void InputSystem::injectFocus(bool focused) {
    if (observer_) observer_({InjectedInput::Kind::Focus, 0, TouchPhase::Began, {}, {}, focused});
    pending_.emplace_back(FocusEvent{focused});
}

float InputSystem::padAxis(std::string_view name) const {
    std::string storage;
    const auto it = padAxes_.find(keyName(name, storage));
    return it == padAxes_.end() ? 0.f : it->second;
}

// ---- the input step ---------------------------------------------------------

void InputSystem::sampleInput() {
    now_ = Time::unscaledTime();
    beginFrame();
    Changed changed;
    std::vector<Event> waiting;
    // Events that cannot show yet are kept in their order. With space pressed and released in one
    // batch, the press applies now, the release waits, and the game sees down in one frame and up
    // in the next.
    for (Event& e : pending_) {
        const bool applied = std::visit([&](const auto& ev) { return apply(ev, changed); }, e);
        if (!applied) waiting.push_back(std::move(e));
    }
    pending_ = std::move(waiting);
    finishFrame();
    updateCapture();
}

void InputSystem::updateCapture() {
    // The request is used up here, so capture ends at the first step the game did not ask for it.
    const bool asked = captureAsked_;
    captureAsked_ = false;
    // Let go of with the back key, the pointer stays free until the game
    // stops asking (a page opened) or the player clicks into the game again.
    if (!asked || pointerWentDown()) releasedByBack_ = false;
    // captured_ still holds the previous step's result, so a back press releases only a pointer
    // that was already captured.
    if (captured_ && keyWentDown("back")) releasedByBack_ = true;
    // Losing focus suspends the capture without setting releasedByBack_, so it returns with the
    // focus if the game still asks.
    captured_ = asked && !releasedByBack_ && focused_;
}

void InputSystem::beginFrame() {
    // An ended touch was shown for its one frame.
    std::erase_if(fingers_, [](const Finger& f) { return ended(f.touch.phase); });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vector2::zero();
        f.touch.deltaTime = 0;
        // Movement within the frame is measured from here, however many moves arrive.
        f.frameStart = f.touch.position;
    }
    // Must be copied before any event is applied; key presses and releases are the difference
    // between the two sets.
    heldBefore_ = held_;
    pointerAtFrameStart_ = pointer_;
    motion_ = Vector2::zero();
    focusLost_ = false;
}

bool InputSystem::Changed::finger(int id) const { return std::find(fingers.begin(), fingers.end(), id) != fingers.end(); }

bool InputSystem::Changed::key(std::string_view name) const {
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

bool InputSystem::apply(const TouchEvent& e, Changed& changed) {
    // This finger already began or ended in this step; a further event would hide that phase, so
    // it waits.
    if (changed.finger(e.finger)) return false;
    Finger* f = findFinger(e.finger);
    if (e.phase == TouchPhase::Began || (!f && !ended(e.phase))) {
        // A move of a finger never seen going down means it is down now.
        if (f && e.phase == TouchPhase::Began)
            Log::warn("finger {} began again without ending; it starts over", e.finger);
        // A finger that starts over reuses its entry, so no id is listed twice and its place in
        // the order stays.
        if (!f) f = &fingers_.emplace_back();
        press(*f, e.finger, e.position);
        changed.fingers.push_back(e.finger);
        return true;
    }
    if (!f) return true;  // the end of a touch that never began: nothing to end
    // Moves are not noted in changed, so several merge into one and an end may follow in the same
    // frame.
    moveTo(*f, e.position);
    if (ended(e.phase)) {
        f->touch.phase = e.phase;
        touched(*f);
        changed.fingers.push_back(e.finger);
    }
    return true;
}

bool InputSystem::apply(const KeyEvent& e, Changed& changed) {
    if (changed.key(e.name)) return false;
    // Such an event counts as applied without being noted, so it does not hold back a real change
    // later in the queue.
    if (held_.contains(e.name) == e.down) return true;  // a repeat, or a release of a key that is not down
    if (e.down) held_.insert(e.name);
    else held_.erase(e.name);
    changed.keys.push_back(e.name);
    return true;
}

bool InputSystem::apply(const PointerEvent& e, Changed& changed) {
    // While finger 0 is down the pointer move becomes a drag of it, and waits like any touch event
    // if the finger only went down in this step.
    if (const Finger* f = findFinger(0); f && !ended(f->touch.phase))
        return apply(TouchEvent{0, TouchPhase::Moved, e.position}, changed);
    if (changed.finger(0)) return false;  // after finger 0 let go this frame: shown next frame
    pointer_ = e.position;
    return true;
}

bool InputSystem::apply(const MotionEvent& e, Changed&) {
    // Motions are relative, so those of one step add up: (3,0) and (2,1) give (5,1).
    motion_ = motion_ + e.delta;
    return true;
}

bool InputSystem::apply(const PadAxisEvent& e, Changed& changed) {
    // Out-of-range values are clamped and NaN or infinity becomes 0: 1.7 reads as 1, and -0.2
    // reads as 0 on a trigger but stays -0.2 on a stick.
    const float value = std::isfinite(e.value) ? std::clamp(e.value, isTrigger(e.axis) ? 0.f : -1.f, 1.f) : 0.f;
    padAxes_[e.axis] = value;
    if (!isTrigger(e.axis)) return true;
    // A trigger is also a button, with some travel between press and release so it does not chatter.
    const bool held = held_.contains(e.axis);
    if (!held && value >= kTriggerPress) return apply(KeyEvent{e.axis, true}, changed);
    if (held && value <= kTriggerRelease) return apply(KeyEvent{e.axis, false}, changed);
    return true;
}

bool InputSystem::apply(const PadCountEvent& e, Changed& changed) {
    // A negative count is taken as no pads.
    padCount_ = std::max(0, e.connected);
    if (padCount_ > 0) return true;
    // The last pad went away: nothing of it stays held.
    padAxes_.clear();
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->starts_with("pad ")) {
            // Noted before the erase destroys the name, so a later press of the same button waits
            // for the next step.
            changed.keys.push_back(*it);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool InputSystem::apply(const FocusEvent& e, Changed&) {
    // Set only on the change from focused to unfocused, and kept for the whole step even if the
    // focus comes back within it.
    if (focused_ && !e.focused) focusLost_ = true;
    focused_ = e.focused;
    return true;
}

void InputSystem::press(Finger& f, int id, Vector2 position) {
    // Starting from a blank Touch clears the movement and time of an earlier touch in this entry.
    f.touch = Touch{};
    f.touch.fingerId = id;
    f.touch.position = position;
    f.touch.phase = TouchPhase::Began;
    f.frameStart = position;
    f.lastChange = now_;
}

void InputSystem::moveTo(Finger& f, Vector2 position) {
    f.touch.position = position;
    // Measured from the frame's start, not the previous event: x going 10, 14, 12 within a frame
    // gives a delta of 2.
    f.touch.deltaPosition = position - f.frameStart;
    const bool moved = f.touch.deltaPosition != Vector2::zero();
    // Began is left alone, so a finger that lands and moves in one frame still shows its press. A
    // move back to the start turns Moved into Stationary again.
    if (f.touch.phase == TouchPhase::Stationary || f.touch.phase == TouchPhase::Moved)
        f.touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
    if (moved) touched(f);
}

void InputSystem::touched(Finger& f) {
    if (f.lastChange == now_) return;  // a second change in the same frame
    // Time since the finger's last change, not the frame length: last moved at 2.00 and now at
    // 2.05 gives 0.05.
    f.touch.deltaTime = static_cast<float>(now_ - f.lastChange);
    f.lastChange = now_;
}

// Runs after all events. The pointer follows finger 0 even in the frame it lifts, and without that
// finger keeps the place a pointer event gave it.
void InputSystem::finishFrame() {
    if (const Finger* f = findFinger(0)) {
        pointer_ = f->touch.position;
        // A touch that lands somewhere else is a jump, not a movement.
        if (f->touch.phase == TouchPhase::Began) pointerAtFrameStart_ = pointer_;
    }
    pointerDelta_ = pointer_ - pointerAtFrameStart_;
    // Refilled from fingers_, so readers get a settled copy for the frame, including touches that
    // have just ended.
    touches_.clear();
    for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

InputSystem::Finger* InputSystem::findFinger(int id) {
    for (Finger& f : fingers_)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

const InputSystem::Finger* InputSystem::findFinger(int id) const {
    // Casting const away is harmless because the other overload only searches; sharing it keeps
    // the two in agreement.
    return const_cast<InputSystem*>(this)->findFinger(id);
}

}  // namespace vt
