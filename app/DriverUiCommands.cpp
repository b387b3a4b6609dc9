// The driver's "click": a press and release of finger 0 at the centre of a
// button, injected as touches and carried through the frames, so the click
// takes the same hit-testing a finger does. It refuses (and injects
// nothing) when the button is inactive, not interactable, off screen or
// covered by something that would take the press instead.

#include "app/Driver.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace vt {

namespace {

using nlohmann::json;

constexpr int kFinger = 0;

json cmdClick(Driver& d, const json& r) {
    const std::string path = requireKey(r, "path").get<std::string>();
    GameObject& g = objectAt(path);
    Button* button = g.getComponent<Button>();
    if (!button) throw DriverError("'" + g.path() + "' has no Button");
    UiSystem& ui = UiSystem::get();
    const UiClickCheck check = ui.checkClickable(*button);
    if (!check.ok) throw DriverError(check.why);

    const Ref<Button> target(button);  // the click may unload it (a button that changes scene)
    const uint64_t before = ui.clickCount();
    Input::injectTouch(kFinger, TouchPhase::Began, check.point);
    d.app().engine().runFrame();
    Input::injectTouch(kFinger, TouchPhase::Ended, check.point);
    d.app().engine().runFrame();
    // The press itself may have changed the screen (a handler hid the button).
    if (ui.clickCount() == before || ui.lastClicked() != target.get())
        throw DriverError("the press at the centre of '" + path + "' did not click it");
    return {{"x", check.point.x}, {"y", check.point.y}, {"time", Time::timeAsDouble()}, {"frame", Time::frameCount()}};
}

}  // namespace

void addUiCommands() {
    Driver::addCommand("click", cmdClick);
}

}  // namespace vt
