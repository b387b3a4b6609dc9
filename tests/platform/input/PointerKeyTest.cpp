// The pointer (finger 0 and a hovering mouse), its axes, and keys with the
// virtual buttons.

#include <functional>
#include <string>
#include <vector>

#include "InputTestSupport.h"

namespace vt::test {
namespace {

using P = TouchPhase;

// What the pointer must read after a step's frame: its position, the state and edges of mouse
// button 0, and the movement within that frame.
struct PointerSeen {
    Vector2 at;
    bool held, down, up;
    Vector2 axes;  // "Mouse X", "Mouse Y"
};

// `inject` runs just before the frame, and `seen` is compared just after it.
struct PointerStep {
    std::function<void()> inject;
    PointerSeen seen;
};

struct PointerCase {
    std::string name;
    std::vector<PointerStep> steps;
};
// gtest finds this by argument-dependent lookup and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

void touch(int finger, P phase, float x, float y) { Input::injectTouch(finger, phase, {x, y}); }
// Stands for a frame without input. An empty `std::function` would throw when called, so idle
// steps need a real function.
void nothing() {}

// Positions persist while axes last one frame. A drag from (100, 50) to (130, 40) reads (30, -10),
// then (0, 0) in the idle frame, and the position stays after release. A press elsewhere moves the
// position but leaves the axes at zero. A hover does count from the last position, so the first
// one, from the origin to (40, 40), reads (40, 40).
const std::vector<PointerCase> kPointerCases = {
    {"finger_0_press_drag_release",
     {{[] { touch(0, P::Began, 100, 50); }, {{100, 50}, true, true, false, {0, 0}}},
      {[] { touch(0, P::Moved, 130, 40); }, {{130, 40}, true, false, false, {30, -10}}},
      {nothing, {{130, 40}, true, false, false, {0, 0}}},
      {[] { touch(0, P::Ended, 130, 40); }, {{130, 40}, false, false, true, {0, 0}}},
      {nothing, {{130, 40}, false, false, false, {0, 0}}}}},
    {"a_press_elsewhere_is_a_jump_not_a_movement",
     {{[] { touch(0, P::Began, 10, 10); }, {{10, 10}, true, true, false, {0, 0}}},
      {[] { touch(0, P::Ended, 10, 10); }, {{10, 10}, false, false, true, {0, 0}}},
      {[] { touch(0, P::Began, 300, 200); }, {{300, 200}, true, true, false, {0, 0}}}}},
    {"other_fingers_do_not_drive_the_pointer",
     {{[] { touch(1, P::Began, 500, 500); }, {{0, 0}, false, false, false, {0, 0}}},
      {[] { touch(1, P::Moved, 520, 500); }, {{0, 0}, false, false, false, {0, 0}}}}},
    {"hovering_moves_the_pointer_and_its_axes",
     {{[] { Input::injectPointerMove({40, 40}); }, {{40, 40}, false, false, false, {40, 40}}},
      {[] { Input::injectPointerMove({45, 30}); }, {{45, 30}, false, false, false, {5, -10}}},
      {nothing, {{45, 30}, false, false, false, {0, 0}}}}},
    {"the_mouse_moving_while_finger_0_is_down_drags_it",
     {{[] { touch(0, P::Began, 0, 0); }, {{0, 0}, true, true, false, {0, 0}}},
      {[] { Input::injectPointerMove({8, 6}); }, {{8, 6}, true, false, false, {8, 6}}}}},
    {"a_quick_click_shows_down_then_up",
     {{[] {
           // Both events arrive before one frame. The press shows in that frame and the release
           // waits for the next, so a game polling once per frame misses neither edge.
           touch(0, P::Began, 60, 60);
           touch(0, P::Ended, 60, 60);
       },
       {{60, 60}, true, true, false, {0, 0}}},
      {nothing, {{60, 60}, false, false, true, {0, 0}}}}},
};

class PointerSequences : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

// The steps of a case share one engine, so each expectation builds on the frames before it. Button
// 1 is checked every frame to show that a press of finger 0 does not leak into it.
TEST_P(PointerSequences, PointerFollowsFingerZero) {
    const auto& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].inject();
        frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        const PointerSeen& s = steps[i].seen;
        EXPECT_EQ(Input::mousePosition(), Vector3(s.at));
        EXPECT_EQ(Input::getMouseButton(0), s.held);
        EXPECT_EQ(Input::getMouseButtonDown(0), s.down);
        EXPECT_EQ(Input::getMouseButtonUp(0), s.up);
        EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), s.axes.x);
        EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), s.axes.y);
        EXPECT_FALSE(Input::getMouseButton(1));
    }
}

// The case name becomes part of the test name, so it has to be unique within the list and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, PointerSequences, ::testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return info.param.name; });

using Axes = InputTest;

TEST_F(Axes, AnUnknownAxisReadsZeroAndWarnsOnce) {
    // Only log lines written after this mark are searched, which keeps earlier messages out of the
    // count.
    const uint64_t mark = Log::lastSeq();
    touch(0, P::Began, 0, 0);
    frame();
    // Moves the pointer by 10 in the frame that is read, so the zero below belongs to the unknown
    // name and not to a pointer at rest.
    touch(0, P::Moved, 10, 0);
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.f);
    int warnings = 0;
    // Adds one for each line that names the axis in quotes. Two reads must leave a single warning.
    for (const auto& l : Log::since(mark)) warnings += l.text.find("'Horizontal'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// ---- keys -------------------------------------------------------------------

struct KeyInject {
    const char* key;
    bool down;
};

struct KeySeen {
    bool held, down, up;
};

// `query` is the name asked for, which may differ from the keys injected: a case can press
// "escape" and ask about "back".
struct KeyCase {
    std::string name;
    const char* query;
    // One inner list per frame. An empty list still runs its frame, which is how holding a key and
    // the end of an edge are checked.
    std::vector<std::vector<KeyInject>> inject;  // before each frame
    std::vector<KeySeen> seen;                   // in each frame
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// One key changes at most once per frame, and further changes wait. When space is held and then
// released and pressed again before one frame, frame 2 shows the release and frame 3 the new
// press. A virtual button is held while at least one of its keys is: escape goes up while "ac
// back" is down, and "back" gets its up edge only when the second key is released.
const std::vector<KeyCase> kKeyCases = {
    {"press_hold_release", "space",
     {{{"space", true}}, {}, {{"space", false}}, {}},
     {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
    {"press_and_release_before_one_frame", "space",
     {{{"space", true}, {"space", false}}, {}, {}},
     {{true, true, false}, {false, false, true}, {false, false, false}}},
    {"release_and_press_again_before_one_frame", "space",
     {{{"space", true}}, {{"space", false}, {"space", true}}, {}},
     {{true, true, false}, {false, false, true}, {true, true, false}}},
    {"a_repeated_press_is_not_a_new_edge", "a",
     {{{"a", true}}, {{"a", true}}, {{"a", false}}},
     {{true, true, false}, {true, false, false}, {false, false, true}}},
    {"a_release_without_a_press_is_nothing", "a", {{{"a", false}}}, {{false, false, false}}},
    {"names_ignore_case", "left shift",
     {{{"Left Shift", true}}, {{"LEFT SHIFT", false}}},
     {{true, true, false}, {false, false, true}}},
    {"escape_is_the_back_button", "back",
     {{{"Escape", true}}, {}, {{"escape", false}}},
     {{true, true, false}, {true, false, false}, {false, false, true}}},
    {"back_injected_by_name", "back", {{{"back", true}}, {{"back", false}}}, {{true, true, false}, {false, false, true}}},
    {"back_does_not_press_escape", "escape", {{{"back", true}}}, {{false, false, false}}},
    {"two_keys_of_one_button_make_one_press", "back",
     {{{"escape", true}}, {{"ac back", true}}, {{"escape", false}}, {{"ac back", false}}},
     {{true, true, false}, {true, false, false}, {true, false, false}, {false, false, true}}},
    {"virtual_buttons_by_name", "fire", {{{"fire", true}}, {{"zoom", true}}}, {{true, true, false}, {true, false, false}}},
    {"the_query_ignores_case_too", "BACK", {{{"escape", true}}}, {{true, true, false}}},
};

class KeySequences : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySequences, EdgesShowForOneFrame) {
    const KeyCase& c = GetParam();
    // The loop indexes both lists with one counter, so a case whose lists differ in length has to
    // stop here.
    ASSERT_EQ(c.inject.size(), c.seen.size());
    for (size_t i = 0; i < c.inject.size(); ++i) {
        for (const KeyInject& k : c.inject[i]) Input::injectKey(k.key, k.down);
        frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(Input::getKey(c.query), c.seen[i].held);
        EXPECT_EQ(Input::getKeyDown(c.query), c.seen[i].down);
        EXPECT_EQ(Input::getKeyUp(c.query), c.seen[i].up);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeySequences, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return info.param.name; });

using Keys = InputTest;

// A name made only of spaces counts as empty, and both are refused with an exception at the call,
// before any frame.
TEST_F(Keys, AKeyWithoutANameIsRefused) {
    EXPECT_THROW(Input::injectKey("", true), std::invalid_argument);
    EXPECT_THROW(Input::injectKey("   ", true), std::invalid_argument);
}

TEST_F(Keys, ClearingDropsOnlyWhatHasNotBeenApplied) {
    Input::injectKey("space", true);
    // This frame applies the press, which makes it state instead of a pending event. The release
    // and the touch injected next are still pending when they are cleared, so the key stays held
    // and no touch appears.
    frame();
    Input::injectKey("space", false);
    Input::injectTouch(0, P::Began, {1, 1});
    Input::clearInjected();
    frame();
    EXPECT_TRUE(Input::getKey("space"));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace vt::test
