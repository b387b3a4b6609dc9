// The state machine: parameters, transitions, exit times, normalized time,
// blending, and what inactive objects do.

#include "AnimTestSupport.h"

namespace vt::test {
namespace {

using AnimatorTest = AnimTest;

TEST_F(AnimatorTest, TriggerStartsATransitionThatEndsInItsDestination) {
    Animator& a = animator("Soldier");
    frames(1);
    EXPECT_TRUE(a.currentState().isName("Idle"));
    a.setTrigger("run");
    // The frame that starts the transition adds nothing to its time, so 0.25 s takes 15 more
    // frames: after 14 it is still running, after 15 it has ended.
    frames(1);  // the transition starts: 0.25 s to go
    EXPECT_TRUE(a.isInTransition());
    EXPECT_TRUE(a.currentState().isName("Idle"));  // still the source
    EXPECT_TRUE(a.nextState().isName("Run"));
    frames(14);
    EXPECT_TRUE(a.isInTransition());
    EXPECT_TRUE(a.currentState().isName("Idle"));
    frames(1);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_TRUE(a.currentState().isName("Run"));
    EXPECT_FALSE(a.currentState().isName("Idle"));
    EXPECT_EQ(a.currentState().clip, "Soldier_Run");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    Animator& a = animator("Soldier");
    a.setTrigger("run");
    a.setTrigger("shoot");  // nothing in Idle or Run listens for it yet
    frames(30);
    ASSERT_TRUE(a.currentState().isName("Run"));
    a.setTrigger("shootIdle");
    // The first frame starts the transition and 6 more complete its 0.1 s, so ShootIdle is reached
    // on frame 7, and the shoot trigger set long before leads to Shoot by frame 8.
    frames(8);  // 0.1 s into ShootIdle, then straight on with the waiting trigger
    EXPECT_TRUE(a.currentState().isName("Shoot"));
    frames(40);  // Shoot ends after 0.5 s and goes back; the trigger was used up
    EXPECT_TRUE(a.currentState().isName("ShootIdle"));
    frames(60);
    EXPECT_TRUE(a.currentState().isName("ShootIdle"));
}

TEST_F(AnimatorTest, ResetTriggerWithdrawsIt) {
    Animator& a = animator("Soldier");
    a.play("ShootIdle");
    a.setTrigger("shoot");
    // No frame runs between set and reset, so no transition can have used the trigger, which would
    // otherwise lead from ShootIdle to Shoot.
    a.resetTrigger("shoot");
    frames(10);
    EXPECT_TRUE(a.currentState().isName("ShootIdle"));
}

TEST_F(AnimatorTest, IntegerParameterSelectsTheState) {
    struct Case {
        std::vector<int> values;  // set one after the other, with time to settle
        const char* state;
    };
    // A row with several values tests the way between states as well as the end. 25 fails the
    // "less 25" condition and goes to Victory1, and 3 matches no transition out of Player_Idle, so
    // nothing moves.
    const Case cases[] = {
        {{}, "Player_Idle"},
        {{2}, "Player_reload"},
        {{2, 0}, "Player_Idle"},
        {{10}, "Player_rocket_idle"},
        {{10, 11}, "Player_rocket_fire"},
        {{10, 11, 10}, "Player_rocket_idle"},
        {{10, 0}, "Player_Idle"},
        {{10, 21}, "Player_Chain_fire"},  // greater 19 and less 25, then equals 21
        {{20}, "Player_Chain_Idle"},
        {{20, 21}, "Player_Chain_fire"},
        {{20, 21, 20}, "Player_Chain_Idle"},
        {{3}, "Player_Idle"},
        {{10, 25}, "Victory1"},
        {{26}, "Victory2"},
        {{20, 27}, "Defeat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        Animator& a = animator("Gunner");
        frames(1);
        for (int v : c.values) {
            a.setInteger("playerCount", v);
            frames(20);
            EXPECT_EQ(a.getInteger("playerCount"), v);
        }
        EXPECT_EQ(a.currentState().name, c.state);
        destroy(a.gameObject());
        frames(1);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryState) {
    for (const char* from : {"Idle", "Run", "ShootIdle", "Reload", "Shoot"}) {
        SCOPED_TRACE(from);
        Animator& a = animator("Soldier");
        a.play(from);
        frames(3);
        a.setTrigger("hurt");
        frames(7);  // 0.1 s transition
        EXPECT_TRUE(a.currentState().isName("Hurt"));
        frames(36);  // Hurt lasts 0.4 s, then fades 0.1 s back
        EXPECT_TRUE(a.currentState().isName("ShootIdle"));
        destroy(a.gameObject());
        frames(1);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionComesBeforeTheStatesOwn) {
    Animator& a = animator("Soldier");
    a.play("Run");
    a.setTrigger("shootIdle");
    a.setTrigger("hurt");
    // Both triggers are set before the same frame, and Run has a transition for shootIdle of its
    // own, so the result depends on which of the two lists is tried first.
    frames(7);
    EXPECT_TRUE(a.currentState().isName("Hurt"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsDestination) {
    Animator& a = animator("Gunner");
    a.setInteger("playerCount", 27);  // holds: the condition stays true
    frames(20);
    ASSERT_TRUE(a.currentState().isName("Defeat"));
    // If the condition, still true, re-entered Defeat, its time would fall back to 0 and the
    // difference below would not be 0.5 / 2 = 0.25.
    const float before = a.currentState().normalizedTime;
    frames(30);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_NEAR(a.currentState().normalizedTime - before, 0.25f, 1e-4);  // 0.5 s of a 2 s clip
}

TEST_F(AnimatorTest, ExitTimeHoldsTransitionsBack) {
    struct Case {
        const char* state;
        int triggerBeforeFrame;  // 0: no trigger
        int leavesAtFrame;
    };
    // One pass takes 60 frames, so exit 0.5 is frame 30 and 1.5 is frame 90. With an exit time
    // below 1 a looping state gets a new chance in each pass: a trigger before frame 48 has missed
    // 0.75 (frame 45) and waits for 1.75, frame 105. A non-looping state past its exit time leaves
    // in the frame the trigger arrives.
    const Case cases[] = {
        {"TimedExit", 0, 30},   // looping, exit 0.5, no conditions
        {"LateExit", 0, 90},    // looping, exit 1.5
        {"LoopExit", 1, 45},    // looping, exit 0.75, trigger from the start
        {"LoopExit", 48, 105},  // trigger after 0.75: waits for the next loop's 0.75
        {"OnceExit", 1, 30},    // non-looping, exit 0.5
        {"OnceExit", 48, 48},   // past the exit time: leaves at once
        {"OnceExit", 150, 150}, // long after the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " trigger before frame " + std::to_string(c.triggerBeforeFrame));
        Animator& a = animator("Timing");
        ASSERT_TRUE(a.play(c.state));
        int left = -1;
        // The limit of 200 frames lies beyond the latest expected exit, 150, and a state that
        // never leaves ends the loop with left at -1.
        for (int f = 1; f <= 200 && left < 0; ++f) {
            if (f == c.triggerBeforeFrame) a.setTrigger("go");
            frames(1);
            if (!a.currentState().isName(c.state)) left = f;
        }
        EXPECT_EQ(left, c.leavesAtFrame);
        EXPECT_TRUE(a.currentState().isName("Done"));
        EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.f);  // entered this frame
        frames(1);
        EXPECT_NEAR(a.currentState().normalizedTime, 1.f / 60.f, 1e-5);
        destroy(a.gameObject());
        frames(1);
    }
}

TEST_F(AnimatorTest, NormalizedTimePassesOneWhileLoopingAndHoldsOtherwise) {
    struct Case {
        const char* state;
        float speed;
        int frames;
        float normalized;
    };
    // Loop and Once last 0.5 s, or 30 frames, so 75 frames give 2.5 passes and Once stays at 1.
    // Fast is 1 s long yet gets halfway in 0.25 s, so it runs at twice the speed; its length is
    // still reported as 1, unscaled.
    const Case cases[] = {
        {"Loop", 1, 15, 0.5f},  {"Loop", 1, 29, 29 / 30.f}, {"Loop", 1, 30, 1.f}, {"Loop", 1, 31, 31 / 30.f},
        {"Loop", 1, 75, 2.5f},  {"Loop", 0.5f, 30, 0.5f},   {"Once", 1, 15, 0.5f}, {"Once", 1, 30, 1.f},
        {"Once", 1, 90, 1.f},   {"Fast", 1, 15, 0.5f},      {"Fast", 1, 45, 1.5f}, {"Loop", 0, 45, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " speed " + std::to_string(c.speed) + " frames " + std::to_string(c.frames));
        Animator& a = animator("Timing");
        a.speed = c.speed;
        a.play(c.state);
        frames(c.frames);
        EXPECT_NEAR(a.currentState().normalizedTime, c.normalized, 1e-4);
        // Comparing with a std::string compares the text; two char pointers would compare
        // addresses.
        EXPECT_FLOAT_EQ(a.currentState().length, c.state == std::string("Fast") ? 1.f : 0.5f);
        destroy(a.gameObject());
        frames(1);
    }
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndRestartsTime) {
    Animator& a = animator("Soldier");
    a.setTrigger("run");
    frames(5);
    ASSERT_TRUE(a.isInTransition());
    // No frame runs from here on, so play() itself has to drop the running transition, jump to the
    // state and set its time. A refused play leaves the state as it was, and rebind() goes back to
    // Idle, where the machine began.
    EXPECT_TRUE(a.play("Reload", 0.5f));
    EXPECT_FALSE(a.isInTransition());
    EXPECT_TRUE(a.currentState().isName("Reload"));
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.5f);
    EXPECT_FALSE(a.play("Nowhere"));
    EXPECT_TRUE(a.currentState().isName("Reload"));
    a.rebind();
    EXPECT_TRUE(a.currentState().isName("Idle"));
}

TEST_F(AnimatorTest, TransitionBlendsTheTwoStatesPoses) {
    Animator& a = animator("Soldier");
    Transform& body = *a.transform().find("Body");
    frames(1);
    EXPECT_FLOAT_EQ(body.localPosition().z, 0.f);
    a.setTrigger("run");
    // The first frame only starts the blend, at weight 0. 6 frames later Run weighs 6/15, and as
    // Idle puts z at 0 and Run at 1, z is 0.4.
    frames(1 + 6);  // 6 of the transition's 15 frames
    EXPECT_NEAR(body.localPosition().z, 6.f / 15.f, 1e-4);
    frames(9);
    EXPECT_FLOAT_EQ(body.localPosition().z, 1.f);
}

TEST_F(AnimatorTest, InactiveObjectHoldsItsAnimatorStill) {
    Animator& a = animator("Timing");
    a.play("Loop");
    frames(15);
    EXPECT_EQ(system().animatedCount(), 1u);
    a.gameObject().setActive(false);
    // 30 frames would be one whole pass of the loop; time stays at 0.5 and the frames are not made
    // up later, since 15 more only bring it to 1.
    frames(30);
    EXPECT_EQ(system().animatedCount(), 0u);
    EXPECT_NEAR(a.currentState().normalizedTime, 0.5f, 1e-4);
    a.gameObject().setActive(true);
    frames(15);
    EXPECT_NEAR(a.currentState().normalizedTime, 1.f, 1e-4);
    a.setEnabled(false);
    frames(15);
    EXPECT_NEAR(a.currentState().normalizedTime, 1.f, 1e-4);
    destroy(a.gameObject());
    frames(1);
    EXPECT_EQ(system().animatedCount(), 0u);
}

TEST_F(AnimatorTest, WrongParameterIsWarnedOnceAndChangesNothing) {
    Animator& a = animator("Gunner");
    // One name differs only in case and the other belongs to an int, not a trigger. Neither call
    // may change playerCount, since 2 would lead to Player_reload, and three rounds of each leave
    // one warning.
    for (int i = 0; i < 3; ++i) {
        a.setInteger("playercount", 2);
        a.setTrigger("playerCount");
    }
    frames(10);
    EXPECT_TRUE(a.currentState().isName("Player_Idle"));
    EXPECT_EQ(logWith("no parameter 'playercount'").size(), 1u);
    EXPECT_EQ(logWith("'playerCount' is a parameter of type int").size(), 1u);
}

TEST_F(AnimatorTest, OperationsReachTheMachineByName) {
    Animator& a = animator("Gunner");
    // Arguments go in as a JSON array in the order of the method's parameters, and the result
    // comes back as a value that compares with a plain string or number.
    callOperation(a, "setInteger", nlohmann::json::array({"playerCount", 10}));
    frames(10);
    EXPECT_EQ(callOperation(a, "currentStateName", nlohmann::json::array()), "Player_rocket_idle");
    EXPECT_EQ(callOperation(a, "getInteger", nlohmann::json::array({"playerCount"})), 10);
}

TEST_F(AnimatorTest, ChangingTheControllerRestartsWithTheNewMachine) {
    Animator& a = animator("Gunner");
    frames(2);
    // The next query, with no frame in between, already sees the new machine: its entry state at
    // time 0, and its parameters in place of the old ones.
    a.controller = "Soldier";
    EXPECT_TRUE(a.currentState().isName("Idle"));
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.f);
    EXPECT_TRUE(a.hasParameter("run"));
    EXPECT_FALSE(a.hasParameter("playerCount"));
}

}  // namespace
}  // namespace vt::test
