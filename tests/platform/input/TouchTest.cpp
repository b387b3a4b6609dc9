// Touches: the phase each frame shows for what was injected before it, and
// several fingers at once.

#include <optional>
#include <string>
#include <vector>

#include "InputTestSupport.h"

namespace vt::test {
namespace {

// One event for finger 0; the finger number is left out because the phase cases use no other.
struct Injected {
    TouchPhase phase;
    Vector2 at;
};

struct Seen {
    TouchPhase phase;
    Vector2 at;
    // Measured from the position shown in the previous frame, not from the previous injected
    // event.
    Vector2 delta;
};

// Events injected before a frame, and finger 0's touch in that frame (none: no touch).
struct Step {
    std::vector<Injected> inject;
    std::optional<Seen> seen;
};

struct PhaseCase {
    std::string name;
    std::vector<Step> steps;
};
void PrintTo(const PhaseCase& c, std::ostream* out) { *out << c.name; }

using P = TouchPhase;
// The differences the cases rely on are kB - kA = (5, 2) and kC - kA = (30, -12).
const Vector2 kA(10, 20), kB(15, 22), kC(40, 8);
const Vector2 kNone(0, 0);

// A frame shows one phase per finger. Moves merge with each other and with an end that follows
// them, so kA to kB to kC in one frame gives the single delta (30, -12). Began stands alone:
// whatever follows it waits a frame, and so does a new press after an end, which spreads two quick
// taps over three frames. The phase shown comes from the position, so a move to the same place
// reads as stationary, and a stationary event at a new place as a move.
const std::vector<PhaseCase> kPhaseCases = {
    {"press_hold_move_release",
     {{{{P::Began, kA}}, Seen{P::Began, kA, kNone}},
      {{}, Seen{P::Stationary, kA, kNone}},
      {{{P::Moved, kB}}, Seen{P::Moved, kB, kB - kA}},
      {{}, Seen{P::Stationary, kB, kNone}},
      {{{P::Ended, kB}}, Seen{P::Ended, kB, kNone}},
      {{}, std::nullopt}}},
    {"began_and_ended_before_one_frame_both_show",
     {{{{P::Began, kA}, {P::Ended, kA}}, Seen{P::Began, kA, kNone}},
      {{}, Seen{P::Ended, kA, kNone}},
      {{}, std::nullopt}}},
    {"cancelled_shows_one_frame",
     {{{{P::Began, kA}}, Seen{P::Began, kA, kNone}},
      {{{P::Canceled, kA}}, Seen{P::Canceled, kA, kNone}},
      {{}, std::nullopt}}},
    {"moves_in_one_frame_merge",
     {{{{P::Began, kA}}, Seen{P::Began, kA, kNone}},
      {{{P::Moved, kB}, {P::Moved, kC}}, Seen{P::Moved, kC, kC - kA}}}},
    {"move_then_end_in_one_frame_ends_where_it_moved",
     {{{{P::Began, kA}}, Seen{P::Began, kA, kNone}},
      {{{P::Moved, kB}, {P::Ended, kC}}, Seen{P::Ended, kC, kC - kA}},
      {{}, std::nullopt}}},
    {"a_move_right_after_began_waits_a_frame",
     {{{{P::Began, kA}, {P::Moved, kB}}, Seen{P::Began, kA, kNone}},
      {{}, Seen{P::Moved, kB, kB - kA}},
      {{}, Seen{P::Stationary, kB, kNone}}}},
    {"two_taps_before_one_frame_take_three_frames",
     {{{{P::Began, kA}, {P::Ended, kA}, {P::Began, kC}}, Seen{P::Began, kA, kNone}},
      {{}, Seen{P::Ended, kA, kNone}},
      {{}, Seen{P::Began, kC, kNone}},
      {{}, Seen{P::Stationary, kC, kNone}}}},
    {"moved_to_the_same_place_is_stationary",
     {{{{P::Began, kA}}, Seen{P::Began, kA, kNone}}, {{{P::Moved, kA}}, Seen{P::Stationary, kA, kNone}}}},
    {"stationary_at_a_new_place_is_a_move",
     {{{{P::Began, kA}}, Seen{P::Began, kA, kNone}}, {{{P::Stationary, kB}}, Seen{P::Moved, kB, kB - kA}}}},
    {"a_move_without_began_starts_the_touch",
     {{{{P::Moved, kB}}, Seen{P::Began, kB, kNone}}, {{}, Seen{P::Stationary, kB, kNone}}}},
    {"an_end_without_began_is_nothing", {{{{P::Ended, kA}}, std::nullopt}, {{}, std::nullopt}}},
};

class TouchPhases : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

// Injects a step's events in order, runs one frame and compares finger 0's touch. Steps share the
// engine, so the position left by one is the base for the next delta.
TEST_P(TouchPhases, EachFrameShowsTheExpectedTouch) {
    const auto& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const Injected& e : steps[i].inject) Input::injectTouch(0, e.phase, e.at);
        frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        const Touch* t = touchOf(0);
        // Fatal on a mismatch: past this line the touch is null exactly when nothing is expected,
        // so the check for null below also protects the reads of `seen`.
        ASSERT_EQ(t != nullptr, steps[i].seen.has_value());
        EXPECT_EQ(Input::touchCount(), steps[i].seen ? 1 : 0);
        if (!t) continue;
        EXPECT_EQ(t->phase, steps[i].seen->phase);
        EXPECT_EQ(t->position, steps[i].seen->at);
        EXPECT_EQ(t->deltaPosition, steps[i].seen->delta);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TouchPhases, ::testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return info.param.name; });

using Touches = InputTest;

// Touches are listed by when they began and not by finger number: 2, 0, 5 here.
TEST_F(Touches, SeveralFingersKeepTheirOwnPhasesInTheOrderTheyBegan) {
    Input::injectTouch(2, P::Began, {200, 100});
    Input::injectTouch(0, P::Began, {10, 10});
    Input::injectTouch(5, P::Began, {500, 300});
    frame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::getTouch(0).fingerId, 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);
    EXPECT_EQ(Input::getTouch(2).fingerId, 5);

    Input::injectTouch(0, P::Ended, {10, 10});
    Input::injectTouch(5, P::Moved, {520, 310});
    frame();
    // A touch that has ended still counts in the frame that shows its end.
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(touchOf(2)->phase, P::Stationary);
    EXPECT_EQ(touchOf(0)->phase, P::Ended);
    EXPECT_EQ(touchOf(5)->phase, P::Moved);
    EXPECT_EQ(touchOf(5)->deltaPosition, Vector2(20, 10));

    // Finger 0 held index 1 before. Its old touch leaves the list and the new one goes to the end,
    // so the order becomes 2, 5, 0.
    Input::injectTouch(0, P::Began, {30, 30});  // the same finger id, a new touch
    frame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::getTouch(2).fingerId, 0) << "a new touch goes after those already down";
    EXPECT_EQ(touchOf(0)->phase, P::Began);
    EXPECT_EQ(touchOf(5)->phase, P::Stationary);
    // An index outside the list throws, on either side, whereas `touchOf` gives null for a finger
    // that is not there.
    EXPECT_THROW(Input::getTouch(3), std::out_of_range);
    EXPECT_THROW(Input::getTouch(-1), std::out_of_range);
}

// The press shows in the first frame and the move in the fourth. The two idle frames between do
// not restart the clock, so the touch carries three steps of 1/60 s, or 0.05 s.
TEST_F(Touches, MovedTouchesCarryTheTimeSinceTheirLastChange) {
    Input::injectTouch(1, P::Began, {0, 0});
    frame();
    frame();
    frame();
    Input::injectTouch(1, P::Moved, {5, 0});
    frame();
    EXPECT_NEAR(touchOf(1)->deltaTime, 3.f / 60.f, 1e-5f);
}

// Records what Input shows in update, and injects from update.
class TouchProbe : public Behaviour {
public:
    std::vector<int> counts;
    bool injectNow = false;

protected:
    void update() override {
        counts.push_back(Input::touchCount());
        // The count is recorded before anything is injected, and the flag clears itself, so one
        // request gives one touch.
        if (injectNow) {
            Input::injectTouch(3, P::Began, {1, 1});
            injectNow = false;
        }
    }
};

TEST_F(Touches, EventsInjectedDuringAFrameShowFromTheNextFrame) {
    auto& probe = engine_->createObject("probe").addComponent<TouchProbe>();
    frame();
    probe.injectNow = true;
    frame();
    EXPECT_EQ(Input::touchCount(), 0) << "not in the frame that injected it";
    frame();
    // One entry per update: before the request, in the frame that injects, and in the frame after.
    // Only the last sees the touch.
    EXPECT_EQ(probe.counts, (std::vector<int>{0, 0, 1}));
}

TEST(InputWithoutEngine, ReadsShowNothingAndInjectionIsRefused) {
    // The test uses no fixture, so no engine should exist. Reads then give empty answers, while
    // injecting throws `logic_error`, as there is nothing to receive the event.
    ASSERT_EQ(Engine::tryCurrent(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getKey("back"));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_THROW(Input::injectTouch(0, P::Began, {1, 1}), std::logic_error);
    EXPECT_THROW(Input::injectKey("space", true), std::logic_error);
}

TEST(InputAcrossEngines, ANewEngineStartsWithNothingPressedOrPending) {
    Log::setStderrLevel(LogLevel::Error);
    const EngineSetup setup{.assetsDir = testData()};
    {
        // The inner scope destroys this engine before the second is made, with a key held, a touch
        // down and another event pending.
        const auto first = makeEngine(setup);
        Input::injectKey("space", true);
        Input::injectTouch(0, P::Began, {5, 5});
        first->runFrame();
        ASSERT_TRUE(Input::getKey("space"));
        Input::injectTouch(1, P::Began, {9, 9});  // still pending when the engine goes
    }
    const auto second = makeEngine(setup);
    second->runFrame();
    EXPECT_FALSE(Input::getKey("space"));
    // The key held in the first engine must not turn into a release in the second, where it was
    // never pressed.
    EXPECT_FALSE(Input::getKeyUp("space"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3());
    Log::setStderrLevel(LogLevel::Info);
}

// `phase` is compared only where `ok` is true; in the refused cases it just fills the field. Phase
// names must match exactly, unlike key names: "Began" with a capital is refused, and so is the
// shortened "end".
TEST(TouchPhaseNames, ParseBothSpellingsOfCancelledAndRejectOthers) {
    struct Case {
        const char* text;
        bool ok;
        TouchPhase phase;
    };
    const Case cases[] = {{"began", true, P::Began},         {"moved", true, P::Moved},
                          {"stationary", true, P::Stationary}, {"ended", true, P::Ended},
                          {"cancelled", true, P::Canceled},  {"canceled", true, P::Canceled},
                          {"Began", false, P::Began},         {"", false, P::Began},
                          {"end", false, P::Began}};
    for (const Case& c : cases) {
        TouchPhase p = P::Began;
        EXPECT_EQ(parseTouchPhase(c.text, p), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(p, c.phase) << c.text;
        }
    }
}

}  // namespace
}  // namespace vt::test
