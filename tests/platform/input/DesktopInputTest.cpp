// The desktop's input at the engine's input layer: virtual buttons held by
// their bound keys, mouse buttons and pad buttons (and the settings that
// bind them), triggers as buttons, a pad unplugged mid-press, relative mouse
// motion, the pointer capture the game asks for, and focus.

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/core/Settings.h"

namespace vt::test {
namespace {

class DesktopInput : public InputTest {
protected:
    // Settings are set through static calls and outlive a test object, so the bindings one test
    // writes are cleared here before the next fixture is built.
    ~DesktopInput() override { Settings::clear(); }
    void frame() { engine().runFrame(); }
};

// `source` is the physical input to inject, and `button` is the one virtual button expected to
// answer to it.
struct BoundCase {
    std::string source;
    std::string button;
};

// Presses each source alone for one frame and checks all eight buttons against it, so a source
// that also drove a second button would fail. For "pad y", "weapon" must be down and the other
// seven must not.
TEST_F(DesktopInput, EachDefaultSourceHoldsItsVirtualButtonAndNothingElse) {
    const BoundCase cases[] = {
        {"space", "fire"},        {"left ctrl", "fire"},   {"mouse left", "fire"}, {"mouse right", "zoom"},
        {"z", "zoom"},            {"q", "weapon"},         {"tab", "weapon"},      {"pad y", "weapon"},
        {"pad start", "pause"},   {"p", "pause"},          {"escape", "back"},     {"pad b", "back"},
        {"pad dpup", "menu up"},  {"down", "menu down"},   {"pad a", "menu press"}, {"return", "menu press"},
    };
    const std::vector<std::string> buttons = {"fire", "zoom", "weapon", "pause", "back", "menu up", "menu down", "menu press"};
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.source);
        Input::injectKey(c.source, true);
        frame();
        for (const std::string& b : buttons) EXPECT_EQ(Input::getKeyDown(b), b == c.button) << b;
        EXPECT_EQ(Input::keysDown(), std::vector<std::string>{c.source}) << "the source itself, not what it stands for";
        Input::injectKey(c.source, false);
        // The release needs a frame of its own. It makes the up edge visible, and it leaves
        // nothing held when the next source is tried.
        frame();
        EXPECT_TRUE(Input::getKeyUp(c.button));
    }
}

// Bindings are read back after each change to the settings, with no frame in between. A configured
// list replaces the default one, except that "back" keeps escape in front of whatever is listed.
TEST_F(DesktopInput, BindingsComeFromTheSettingsAndEscapeAlwaysStaysBack) {
    // The capital letter and the outer spaces are deliberate input: the names must come back as
    // "f" and "mouse middle".
    Settings::set("input.bind.fire", nlohmann::json::array({"F", " mouse middle "}));
    Settings::set("input.bind.back", nlohmann::json::array({"backspace"}));
    EXPECT_EQ(Input::binding("fire"), (std::vector<std::string>{"f", "mouse middle"})) << "names as keys are stored";
    EXPECT_EQ(Input::binding("back"), (std::vector<std::string>{"escape", "backspace"}));
    Input::injectKey("space", true);
    frame();
    EXPECT_FALSE(Input::getKey("fire")) << "space is no longer bound";
    Input::injectKey("f", true);
    frame();
    EXPECT_TRUE(Input::getKey("fire"));
    Settings::set("input.bind.zoom", "z");  // not a list: the default applies (and an error is logged)
    EXPECT_EQ(Input::binding("zoom"), (std::vector<std::string>{"mouse right", "z", "pad lefttrigger"}));
}

// The trigger acts as a button with two thresholds, so a value hovering near the press point does
// not flicker between pressed and released.
TEST_F(DesktopInput, ATriggerPressesPastHalfWayAndLetsGoWellBelowIt) {
    Input::injectPadCount(1);
    struct Step {
        float value;
        bool held;
    };
    // The steps run in order and each starts from the state the last one left. On the way up 0.49
    // does not press and 0.5 does; on the way down 0.4 and 0.36 still hold, and 0.35 lets go.
    const Step steps[] = {{0.3f, false}, {0.49f, false}, {0.5f, true}, {0.4f, true}, {0.36f, true}, {0.35f, false}, {1.7f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        Input::injectPadAxis("pad righttrigger", s.value);
        frame();
        EXPECT_EQ(Input::getKey("fire"), s.held);
    }
    EXPECT_FLOAT_EQ(Input::padAxis("pad righttrigger"), 1.f) << "clamped to its travel";
    Input::injectPadAxis("pad rightx", -3);
    // A NaN kept as it is would fail the check below, because NaN compares unequal to everything,
    // zero included.
    Input::injectPadAxis("pad righty", std::numeric_limits<float>::quiet_NaN());
    frame();
    EXPECT_FLOAT_EQ(Input::padAxis("pad rightx"), -1.f);
    EXPECT_FLOAT_EQ(Input::padAxis("pad righty"), 0.f) << "a value that is not a number reads as rest";
}

TEST_F(DesktopInput, ThePadGoingAwayLetsGoOfEverythingItHeld) {
    Input::injectPadCount(1);
    Input::injectKey("pad y", true);
    Input::injectPadAxis("pad righttrigger", 1);
    Input::injectPadAxis("pad rightx", 0.8f);
    frame();
    // Both buttons must really be held first; otherwise the checks after the unplugging would pass
    // without proving anything.
    ASSERT_TRUE(Input::getKey("weapon"));
    ASSERT_TRUE(Input::getKey("fire"));
    // No key release and no axis reset is injected. The count falling to 0 must do both by itself,
    // and the trigger's button must still show its up edge.
    Input::injectPadCount(0);
    frame();
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_FALSE(Input::getKey("weapon"));
    EXPECT_FALSE(Input::getKey("fire"));
    EXPECT_TRUE(Input::getKeyUp("fire"));
    EXPECT_FLOAT_EQ(Input::padAxis("pad rightx"), 0.f);
}

// Motions injected before one frame add up: 3 + 4 = 7 across and -2 + 1 = -1 down. A frame without
// new motion reads zero again.
TEST_F(DesktopInput, RelativeMotionSumsOverTheFrameAndShowsInTheMouseAxes) {
    Input::injectMouseMotion({3, -2});
    Input::injectMouseMotion({4, 1});
    frame();
    EXPECT_EQ(Input::mouseMotion(), Vector2(7, -1));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 7);
    EXPECT_EQ(Input::mousePosition(), Vector3()) << "the captured pointer itself does not move";
    frame();
    EXPECT_EQ(Input::mouseMotion(), Vector2());
}

// Walks one engine through the whole life of the capture, so every stage depends on the state left
// by the one before.
TEST_F(DesktopInput, ThePointerIsCapturedWhileAskedForUntilBackAndAClickTakesItAgain) {
    // A request counts for one frame only, so it is repeated before each frame, as a game would do
    // from its own update.
    auto ask = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::requestPointerCapture();
            frame();
        }
    };
    EXPECT_FALSE(Input::pointerCaptured());
    ask(1);
    EXPECT_TRUE(Input::pointerCaptured()) << "from the input step after the ask";
    frame();
    EXPECT_FALSE(Input::pointerCaptured()) << "not asked in the last frame: let go";
    // Takes the capture again, so that escape has something to let go of.
    ask(2);
    Input::injectKey("escape", true);
    ask(1);
    EXPECT_FALSE(Input::pointerCaptured()) << "back lets it go at once";
    Input::injectKey("escape", false);
    // Escape is already up here, yet three more requests do not bring the capture back; after
    // "back" it takes a press of finger 0.
    ask(3);
    EXPECT_FALSE(Input::pointerCaptured()) << "and it stays free while still asked for";
    Input::injectTouch(0, TouchPhase::Began, {100, 100});
    ask(1);
    EXPECT_TRUE(Input::pointerCaptured()) << "a click in the game takes it again";
    Input::injectTouch(0, TouchPhase::Ended, {100, 100});
    ask(1);
    Input::injectFocus(false);
    ask(1);
    EXPECT_FALSE(Input::pointerCaptured()) << "never without focus";
    EXPECT_TRUE(Input::focusLost());
    EXPECT_FALSE(Input::hasFocus());
    ask(1);
    EXPECT_FALSE(Input::focusLost()) << "lost in one frame only";
    // Losing focus differs from pressing back: once focus returns, the next request captures again
    // without a click.
    Input::injectFocus(true);
    ask(1);
    EXPECT_TRUE(Input::pointerCaptured());
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// Replays record what the observer sees, so every desktop source must pass it.
TEST_F(DesktopInput, TheInjectionObserverSeesMotionAxesPadsAndFocus) {
    std::vector<InjectedInput> seen;
    // The observer is called during the inject call itself, since no frame runs in this test. It
    // holds a reference to `seen`, so it is removed before that vector goes out of scope.
    Input::observeInjected([&](const InjectedInput& e) { seen.push_back(e); });
    Input::injectMouseMotion({3, -4});
    Input::injectPadAxis("pad rightx", 0.5f);
    Input::injectPadCount(2);
    Input::injectFocus(false);
    Input::observeInjected(nullptr);
    // Fatal on a wrong count, because the checks below index the vector directly.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, InjectedInput::Kind::Motion);
    EXPECT_EQ(seen[0].position, Vector2(3, -4));
    EXPECT_EQ(seen[1].kind, InjectedInput::Kind::PadAxis);
    EXPECT_EQ(seen[1].key, "pad rightx");
    EXPECT_FLOAT_EQ(seen[1].position.x, 0.5f);
    EXPECT_EQ(seen[2].kind, InjectedInput::Kind::PadCount);
    // The event kinds share one struct: motion uses `position`, an axis puts its value in
    // `position.x`, the pad count travels in `finger`, and focus in `down`.
    EXPECT_EQ(seen[2].finger, 2);
    EXPECT_EQ(seen[3].kind, InjectedInput::Kind::Focus);
    EXPECT_FALSE(seen[3].down);
}

}  // namespace
}  // namespace vt::test
