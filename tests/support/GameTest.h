#pragma once
// The fixture of the game's component tests: the shared engine fixture over
// the shipped assets, as it comes (seed 1234, a fresh in-memory preference
// store, helpers to build small object trees, run time forward and read the
// log), and a finger for pressing the pages' buttons.

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace vt::test {

class GameTest : public EngineFixture {
protected:
    using EngineFixture::EngineFixture;

    // A finger down and up on the middle of a UI element, through hit-testing.
    void tap(const GameObject& g) {
        const Vector2 at = g.getComponent<RectTransform>()->screenRectBottomLeft().center();
        Input::injectTouch(0, TouchPhase::Began, at);
        frame();
        Input::injectTouch(0, TouchPhase::Ended, at);
        frame();
    }
    // The same on the button at a path; the test fails when the button is
    // not there, covered or not interactable.
    void tapButton(const std::string& path) {
        GameObject* object = GameObject::find(path);
        ASSERT_NE(object, nullptr) << path;
        const UiClickCheck check = UiSystem::get().checkClickable(*object->getComponent<Button>());
        ASSERT_TRUE(check.ok) << check.why;
        Input::injectTouch(0, TouchPhase::Began, check.point);
        frame();
        Input::injectTouch(0, TouchPhase::Ended, check.point);
        frame();
    }
};

}  // namespace vt::test
