/*
 * Static front for the current engine's InputSystem: a call looks the system up afresh and passes
 * the request on. Without an engine the reads fall back to neutral values, while the inject
 * functions throw through injectInto(). Injected events wait in the system's queue, so a read
 * straight after an injection still shows the old state until the next input step.
 */
#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

#include "platform/input/InputSystem.h"

namespace vt {

namespace {

// Reads work without an engine (nothing is pressed); injection needs one.
InputSystem& injectInto() {
    InputSystem* s = InputSystem::current();
    if (!s) throw std::logic_error("input injected with no Engine running");
    return *s;
}

const std::vector<Touch>& noTouches() {
    // Static, because touches() hands out a reference that must outlive the call.
    static const std::vector<Touch> none;
    return none;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::getTouch(int index) {
    const auto& all = touches();
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        throw std::out_of_range("touch index " + std::to_string(index) + " of " + std::to_string(all.size()));
    return all[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    const InputSystem* s = InputSystem::current();
    return s ? s->touches() : noTouches();
}

Vector3 Input::mousePosition() {
    const InputSystem* s = InputSystem::current();
    return s ? Vector3(s->pointerPosition()) : Vector3();
}

bool Input::getMouseButton(int button) {
    const InputSystem* s = InputSystem::current();
    // Only button 0 exists here; the other mouse buttons read as keys, such as "mouse right".
    return button == 0 && s && s->pointerHeld();
}

bool Input::getMouseButtonDown(int button) {
    const InputSystem* s = InputSystem::current();
    return button == 0 && s && s->pointerWentDown();
}

bool Input::getMouseButtonUp(int button) {
    const InputSystem* s = InputSystem::current();
    return button == 0 && s && s->pointerWentUp();
}

float Input::getAxis(std::string_view axis) {
    // Not const: axis() remembers unknown names so that it warns about each one once.
    InputSystem* s = InputSystem::current();
    return s ? s->axis(axis) : 0.f;
}

bool Input::getKey(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->keyHeld(name);
}

bool Input::getKeyDown(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->keyWentDown(name);
}

bool Input::getKeyUp(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->keyWentUp(name);
}

std::vector<std::string> Input::keysDown() {
    const InputSystem* s = InputSystem::current();
    return s ? s->keysWentDown() : std::vector<std::string>{};
}

void Input::injectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    injectInto().injectTouch(fingerId, phase, position);
}

void Input::injectKey(std::string_view name, bool down) { injectInto().injectKey(name, down); }

void Input::injectPointerMove(Vector2 position) { injectInto().injectPointerMove(position); }

Vector2 Input::mouseMotion() {
    const InputSystem* s = InputSystem::current();
    return s ? s->mouseMotion() : Vector2();
}

void Input::injectMouseMotion(Vector2 delta) { injectInto().injectMouseMotion(delta); }

bool Input::pointerCaptured() {
    const InputSystem* s = InputSystem::current();
    return s && s->pointerCaptured();
}

void Input::requestPointerCapture() {
    // Without an engine the request is dropped, unlike an injection. It counts for one input step
    // only, so the game has to repeat it every frame.
    if (InputSystem* s = InputSystem::current()) s->requestPointerCapture();
}

float Input::padAxis(std::string_view axis) {
    const InputSystem* s = InputSystem::current();
    return s ? s->padAxis(axis) : 0.f;
}

int Input::padCount() {
    const InputSystem* s = InputSystem::current();
    return s ? s->padCount() : 0;
}

void Input::injectPadAxis(std::string_view axis, float value) { injectInto().injectPadAxis(axis, value); }

void Input::injectPadCount(int connected) { injectInto().injectPadCount(connected); }

bool Input::hasFocus() {
    const InputSystem* s = InputSystem::current();
    // No engine counts as focused, so code that pauses without focus keeps running.
    return !s || s->hasFocus();
}

bool Input::focusLost() {
    const InputSystem* s = InputSystem::current();
    return s && s->focusLost();
}

void Input::injectFocus(bool focused) { injectInto().injectFocus(focused); }

// Needs no engine: the sources come from the settings alone.
std::vector<std::string> Input::binding(std::string_view button) { return InputSystem::binding(button); }

void Input::observeInjected(std::function<void(const InjectedInput&)> observer) {
    // Goes through injectInto(), so even removing the observer needs an engine.
    injectInto().setObserver(std::move(observer));
}

void Input::clearInjected() {
    // With no engine there is no queue to empty, so this does nothing rather than throw.
    if (InputSystem* s = InputSystem::current()) s->clearInjected();
}

bool parseTouchPhase(std::string_view text, TouchPhase& phase) {
    struct Name {
        std::string_view text;
        TouchPhase phase;
    };
    // Matching is exact and case-sensitive. Both spellings of the last phase map to Canceled.
    static constexpr Name kNames[] = {{"began", TouchPhase::Began},       {"moved", TouchPhase::Moved},
                                      {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
                                      {"cancelled", TouchPhase::Canceled},  {"canceled", TouchPhase::Canceled}};
    for (const Name& n : kNames)
        if (n.text == text) {
            phase = n.phase;
            return true;
        }
    // phase keeps its old value here, so a caller can preset a default.
    return false;
}

}  // namespace vt
