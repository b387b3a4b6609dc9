// When tweens begin, end, pause, replace each other and report completion,
// and what happens when their object goes away under them.

#include <functional>

#include "TweenTestSupport.h"

namespace vt::test {
namespace {


// Flies through its waypoints, starting the next leg from each completion.
class WaypointFollower : public Behaviour {
public:
    // Fill this before calling Go(), which throws on an empty list because it reads the first
    // point with at().
    std::vector<Vector3> points;
    // Counts arrivals and so is also the index of the next waypoint.
    int reached = 0;
    std::vector<int64_t> arrivals;

    // The completion is given by name and finds the method through the entry in reflect(), so the
    // two strings must stay the same.
    void Go() { Tween::moveTo(gameObject(), tweenArgs().position(points.at(0)).time(0.5f).onComplete("ArrivedAtWaypoint")); }
    // Counts the arrival before choosing the next leg. With three points the first arrival
    // launches the leg to points[1], and the third finds 3 < 3 false and lets the chain end.
    void ArrivedAtWaypoint() {
        arrivals.push_back(Time::frameCount());
        if (++reached < static_cast<int>(points.size()))
            Tween::moveTo(gameObject(), tweenArgs().position(points[static_cast<size_t>(reached)]).time(0.5f)
                                            .onComplete("ArrivedAtWaypoint"));
    }
    static void reflect(Reflector<WaypointFollower>& r) { r.op("ArrivedAtWaypoint", &WaypointFollower::ArrivedAtWaypoint); }
};
VT_REGISTER_COMPONENT(WaypointFollower);

// In its first update, starts a one-second tween and a one-second delayed
// call, both reporting to the Receiver beside it.
class UpdateStarter : public Behaviour {
protected:
    // Starts both in the same update, so they share one starting moment. Needs a Receiver on the
    // same object by then, since the result of getComponent is used directly.
    void update() override {
        if (started_) return;
        started_ = true;
        Tween::moveTo(gameObject(), tweenArgs().x(1).time(1).onComplete("ArrivedAtWaypoint"));
        getComponent<Receiver>()->invoke("ArrivedAtWaypoint", 1.f);
    }

private:
    bool started_ = false;
};
VT_REGISTER_COMPONENT(UpdateStarter);

TEST_F(TweenTest, ATweenStartedInAnUpdateEndsWithADelayedCallOfTheSameLength) {
    auto& g = make();
    auto& receiver = g.addComponent<Receiver>();
    g.addComponent<UpdateStarter>();
    frames(2 * kSecond);
    ASSERT_EQ(receiver.calls.size(), 2u);
    // Each entry carries the frame it was made in, as in "ArrivedAtWaypoint@60", so equal strings
    // mean that both calls came in the same frame.
    EXPECT_EQ(receiver.calls[0], receiver.calls[1]);
}

TEST_F(TweenTest, ASecondMoveReplacesTheFirstFromWhereItStoodWhileAScaleKeepsGoing) {
    auto& g = make();
    auto& receiver = g.addComponent<Receiver>();
    Tween::moveTo(g, tweenArgs().position({10, 0, 0}).time(2).onComplete("ArrivedAtWaypoint"));
    Tween::scaleTo(g, tweenArgs().scale({3, 3, 3}).time(2).ease("linear"));
    frames(kSecond / 2);
    const Vector3 stoodAt = g.transform().position();
    Tween::moveTo(g, tweenArgs().position({0, 6, 0}).time(1).ease("linear"));
    // The replaced move still counts until the next step: two moves and one scale. One frame later
    // it is gone.
    EXPECT_EQ(Tween::count(g), 3);
    frames(1);
    EXPECT_EQ(Tween::count(g), 2);
    // The new move is one frame into its 60, measured from where the old one left the object and
    // not from the origin.
    EXPECT_TRUE(near(g.transform().position(), Vector3::lerp(stoodAt, {0, 6, 0}, 1.f / 60.f), 1e-4f));
    // The scale has run for 30 + 1 of its 120 frames, undisturbed by the new move: 1 + 2 * 31 /
    // 120 = 1.517.
    EXPECT_NEAR(g.transform().localScale().x, 1.f + 2.f * 31.f / 120.f, 1e-3f);
    frames(2 * kSecond);
    EXPECT_EQ(g.transform().position(), Vector3(0, 6, 0));
    EXPECT_EQ(g.transform().localScale(), Vector3(3, 3, 3));
    EXPECT_TRUE(receiver.calls.empty()) << "a replaced tween does not complete";
}

TEST_F(TweenTest, ADelayedTweenTakesOverOnlyWhenItsDelayIsOver) {
    // Banking: tilt 20 degrees while sliding, level out two seconds later.
    auto& g = make();
    Tween::rotateTo(g, tweenArgs().rotation({0, 0, 20}).time(3).ease("linear"));
    Tween::rotateTo(g, tweenArgs().rotation({0, 0, 0}).time(1).delay(2).ease("linear"));
    frames(2 * kSecond - 1);
    // One frame short of two seconds, the first tween has done 119 of its 180 frames: 20 * 119 /
    // 180 = 13.2 degrees.
    const float tilt = 20.f * 119.f / 180.f;
    EXPECT_TRUE(sameRotation(g.transform().rotation(), {0, 0, tilt}));
    EXPECT_EQ(Tween::count(g), 2);
    frames(1);  // two seconds: the second one begins from where the first stands
    EXPECT_EQ(Tween::count(g), 1);
    // The tilt is still that of frame 119: in the frame of the takeover the first tween no longer
    // moves the object, and the second has made no progress yet.
    EXPECT_TRUE(sameRotation(g.transform().rotation(), {0, 0, tilt}));
    frames(kSecond / 2);
    EXPECT_TRUE(sameRotation(g.transform().rotation(), {0, 0, tilt / 2}));
    frames(kSecond / 2);
    // This is also the frame in which the first tween would have reached 20 degrees, so ending
    // level shows that it no longer has a say.
    EXPECT_TRUE(sameRotation(g.transform().rotation(), {0, 0, 0}));
    EXPECT_FALSE(Tween::isTweening(g));
}

TEST_F(TweenTest, OnlyTweensOfTheSameKindReplaceEachOther) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, float target)> launch;
        // Whether a second launch ends the first. Value tweens run side by side, as each has its
        // own callback and no shared property to fight over.
        bool replaces;
    };
    const Case cases[] = {
        {"fade", [](GameObject& g, float a) { Tween::fadeTo(g, a, tweenArgs().time(1)); }, true},
        {"punch", [](GameObject& g, float a) { Tween::punchScale(g, {a, a, a}, 1); }, true},
        {"value", [](GameObject& g, float a) { Tween::valueTo(g, 0, a, tweenArgs().time(1), [](float) {}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& g = make();
        // Gives the fade something to act on; on an object without a fadeable component it would
        // only warn.
        g.addComponent<AlphaProbe>();
        Tween::moveTo(g, tweenArgs().x(5).time(1));
        c.launch(g, 0.5f);
        frames(10);
        c.launch(g, 0.25f);
        // Replacement takes effect in a step and not in the launching call, so the count is read
        // one frame later.
        frames(1);
        // The move is of another kind and survives in each row. With it there is one launched
        // tween left if they replace each other, or two if not.
        EXPECT_EQ(Tween::count(g), c.replaces ? 2 : 3);
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, CompletionRunsOnceWhenDelayAndTimeAreOver) {
    struct Case {
        float delay, time;
        // Frames from launch to completion: (delay + time) * 60, so 0.25 s and 0.5 s give 45. It
        // is at least 1, since a tween with neither still needs a step to finish.
        int frame;
    };
    for (const Case c : {Case{0, 1, 60}, Case{1, 2, 180}, Case{0.5f, 0, 30}, Case{0, 0, 1}, Case{0.25f, 0.5f, 45}}) {
        SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " time " << c.time);
        auto& g = make();
        auto& receiver = g.addComponent<Receiver>();
        const int64_t base = Time::frameCount();
        Tween::moveTo(g, tweenArgs().position({1, 2, 3}).time(c.time).delay(c.delay).onComplete("ArrivedAtWaypoint"));
        frames(c.frame - 1);
        EXPECT_TRUE(receiver.calls.empty());
        frames(1);
        EXPECT_EQ(g.transform().position(), Vector3(1, 2, 3)) << "in place when told";
        frames(2 * kSecond);
        // Comparing the whole list checks the frame and also that two more seconds bring no second
        // call.
        EXPECT_EQ(receiver.calls, std::vector<std::string>{"ArrivedAtWaypoint@" + std::to_string(base + c.frame)});
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, LoopsReportTheEndOfEveryRunAndNeverEnd) {
    for (const LoopType loop : {LoopType::Loop, LoopType::PingPong}) {
        SCOPED_TRACE(static_cast<int>(loop));
        auto& g = make();
        auto& receiver = g.addComponent<Receiver>();
        const int64_t base = Time::frameCount();
        Tween::moveTo(g, tweenArgs().x(1).time(0.5f).delay(0.5f).loop(loop).onComplete("ArrivedAtWaypoint"));
        frames(2 * kSecond);
        std::vector<std::string> expected;
        // 30 frames of delay and then runs of 30 frames: 60, 90, 120. If the delay came before
        // every run, the second report would be at 120 instead of 90.
        for (const int f : {60, 90, 120}) expected.push_back("ArrivedAtWaypoint@" + std::to_string(base + f));
        EXPECT_EQ(receiver.calls, expected) << "the delay comes once, before the first run";
        EXPECT_TRUE(Tween::isTweening(g));
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, CompletionGoesToEveryComponentOfItsTargetWithItsArguments) {
    struct Case {
        // A bare value and an array holding that value must both reach the operation as the single
        // argument 7.
        nlohmann::json args;
    };
    for (const Case& c : {Case{7}, Case{nlohmann::json::array({7})}}) {
        SCOPED_TRACE(c.args.dump());
        auto& tweened = make("Tweened");
        auto& own = tweened.addComponent<Receiver>();
        auto& target = make("Target");
        auto& first = target.addComponent<Receiver>();
        auto& second = target.addComponent<Receiver>();
        // Naming a target redirects the completion: both receivers there get it, while the one on
        // the tweened object, which could take it too, hears nothing.
        Tween::scaleTo(tweened, tweenArgs().scale({2, 2, 2}).time(0.1f).onComplete("TakeNumber").onCompleteTarget(target)
                                    .onCompleteArgs(c.args));
        frames(kSecond);
        EXPECT_EQ(first.numbers, std::vector<int>{7});
        EXPECT_EQ(second.numbers, std::vector<int>{7});
        EXPECT_TRUE(own.numbers.empty());
        destroy(tweened);
        destroy(target);
        frames(1);
    }
}

TEST_F(TweenTest, CompletionProblemsAreLoggedNotThrown) {
    auto& g = make();
    g.addComponent<Receiver>();
    // This and the scale below are of different kinds, so neither replaces the other. Both
    // complete and both look for the unknown operation, yet one warning is expected.
    Tween::moveTo(g, tweenArgs().x(1).time(0.1f).onComplete("NoSuchOperation"));
    Tween::scaleTo(g, tweenArgs().x(2).time(0.1f).onComplete("NoSuchOperation"));
    Tween::rotateTo(g, tweenArgs().y(90).time(0.1f).onComplete("TakeNumber"));  // needs an argument
    frames(kSecond);
    EXPECT_EQ(logCount("NoSuchOperation"), 1) << "an unknown operation warns once";
    EXPECT_EQ(logCount("TakeNumber"), 1);
}

TEST_F(TweenTest, ACompletionCanStartTheNextLeg) {
    auto& g = make();
    auto& follower = g.addComponent<WaypointFollower>();
    follower.points = {{0, 0, 10}, {10, 0, 10}, {10, 5, 0}};
    const int64_t base = Time::frameCount();
    follower.Go();
    // Longer than the 1.5 seconds the three legs need, so an extra leg or a repeated arrival would
    // show up in the list.
    frames(4 * kSecond);
    EXPECT_EQ(g.transform().position(), Vector3(10, 5, 0));
    // Each leg is launched from the completion of the one before and ends exactly 30 frames later,
    // so no frame is lost at the joints.
    EXPECT_EQ(follower.arrivals, (std::vector<int64_t>{base + 30, base + 60, base + 90}));
}

TEST_F(TweenTest, TweensOfAnObjectDestroyedMidwayStopCleanly) {
    enum class Gone { Object, Parent };
    for (const Gone gone : {Gone::Object, Gone::Parent}) {
        SCOPED_TRACE(gone == Gone::Object ? "object" : "parent");
        auto& witness = make("Witness");
        auto& receiver = witness.addComponent<Receiver>();
        auto& parent = make("Parent");
        auto& g = make("Tweened", &parent.transform());
        g.addComponent<AlphaProbe>();
        int updates = 0;
        // The completions go to the witness, which outlives the tweened object; a stray one would
        // be recorded there instead of vanishing with its receiver. Each launch below copies these
        // arguments and adds its own value.
        const auto done = tweenArgs().time(1).onComplete("ArrivedAtWaypoint").onCompleteTarget(witness);
        Tween::moveTo(g, TweenArgs(done).position({5, 5, 5}));
        Tween::rotateTo(g, TweenArgs(done).rotation({0, 90, 0}));
        // Still in its delay when the object goes at a quarter second, while the other four are
        // already running.
        Tween::scaleFrom(g, TweenArgs(done).scale({0, 0, 0}).delay(0.5f));
        Tween::fadeTo(g, 0, done);
        Tween::valueTo(g, 0, 1, done, [&](float) { ++updates; });
        frames(kSecond / 4);
        destroy(gone == Gone::Object ? g : parent);
        frames(1);
        // Read one frame after the destruction, so the test leaves open whether that frame still
        // brings an update, but allows none later.
        const int updatesAtDestroy = updates;
        frames(2 * kSecond);
        EXPECT_EQ(updates, updatesAtDestroy);
        EXPECT_TRUE(receiver.calls.empty());
        // The witness's own tweens are untouched.
        Tween::moveTo(witness, tweenArgs().x(1).time(0.1f).onComplete("ArrivedAtWaypoint"));
        frames(kSecond);
        EXPECT_EQ(receiver.calls.size(), 1u);
        // When the parent was destroyed it took the child along, and it must not be destroyed a
        // second time.
        if (gone == Gone::Object) destroy(parent);
        destroy(witness);
        frames(1);
    }
}

TEST_F(TweenTest, AFadedComponentDestroyedAloneDropsOutOfTheFade) {
    auto& parent = make("Parent");
    auto& own = parent.addComponent<AlphaProbe>();
    auto& child = make("Child", &parent.transform());
    auto& childProbe = child.addComponent<AlphaProbe>();
    Tween::fadeTo(parent, 0, tweenArgs().time(1).ease("linear"));
    frames(kSecond / 2);
    // Removes only the component. Its object stays in place, and the fade has to finish for the
    // parent alone.
    destroy(childProbe);
    frames(kSecond);
    EXPECT_EQ(own.value, 0.f);
    EXPECT_FALSE(Tween::isTweening(parent));
}

TEST_F(TweenTest, TimeScaleStretchesOrFreezesTweensUnlessTheyIgnoreIt) {
    struct Case {
        float scale;
        bool ignore;
        float delay;
        // The time scale stretches the delay as well as the run: (0.5 + 1) / 0.5 * 60 = 180
        // frames. A tween that ignores it takes (0.5 + 1) * 60 = 90, even at scale 0.
        int framesToArrive;  // -1: still where it started after 5 s
    };
    for (const Case c : {Case{0, false, 0, -1}, Case{0, false, 0.5f, -1}, Case{0, true, 0.5f, 90},
                         Case{0.5f, false, 0, 120}, Case{0.5f, false, 0.5f, 180}, Case{2, false, 0, 30}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " ignore " << c.ignore << " delay " << c.delay);
        auto& g = make();
        Time::setTimeScale(c.scale);
        Tween::moveTo(g, tweenArgs().x(10).time(1).delay(c.delay).ignoreTimeScale(c.ignore));
        if (c.framesToArrive < 0) {
            frames(5 * kSecond);
            EXPECT_EQ(g.transform().position().x, 0.f);
            EXPECT_TRUE(Tween::isTweening(g));
        } else {
            frames(c.framesToArrive - 1);
            EXPECT_TRUE(Tween::isTweening(g));
            frames(1);
            EXPECT_EQ(g.transform().position().x, 10.f);
            EXPECT_FALSE(Tween::isTweening(g));
        }
        // The scale is global, so it is put back before the next case and the next test.
        Time::setTimeScale(1);
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, TweensPauseWhileTheirObjectIsInactiveAndResumeAfter) {
    enum class Who { Self, Parent };
    struct Case {
        Who who;
        float delay;
    };
    for (const Case c : {Case{Who::Self, 0}, Case{Who::Parent, 0}, Case{Who::Self, 0.25f}}) {
        SCOPED_TRACE(::testing::Message() << (c.who == Who::Self ? "self" : "parent") << " delay " << c.delay);
        auto& parent = make("Parent");
        auto& g = make("Tweened", &parent.transform());
        GameObject& switched = c.who == Who::Self ? g : parent;
        Tween::moveTo(g, tweenArgs().x(10).time(1).delay(c.delay).ease("linear").local(true));
        // Whole frames of delay and run together: 60, or 75 with the quarter-second delay.
        const int total = static_cast<int>((c.delay + 1) * kSecond);
        // Integer division: of 75 frames 37 run here, 37 after the pause, and then the last one.
        // The delay takes only 15, so in that case too the pause falls within the motion.
        frames(total / 2);
        const float x = g.transform().localPosition().x;
        switched.setActive(false);
        frames(3 * kSecond);
        // Compared exactly: in three inactive seconds the object may not move at all, and the
        // frames that follow show that the time did not count either.
        EXPECT_EQ(g.transform().localPosition().x, x);
        switched.setActive(true);
        frames(total - total / 2 - 1);
        EXPECT_LT(g.transform().localPosition().x, 10.f);
        frames(1);
        EXPECT_EQ(g.transform().localPosition().x, 10.f);
        destroy(parent);
        frames(1);
    }
}

TEST_F(TweenTest, StopEndsEveryTweenOfTheObjectWhereItStands) {
    auto& g = make();
    auto& receiver = g.addComponent<Receiver>();
    auto& other = make("Other");
    int updates = 0;
    Tween::moveTo(g, tweenArgs().x(10).time(1).onComplete("ArrivedAtWaypoint"));
    Tween::scaleTo(g, tweenArgs().scale({2, 2, 2}).time(1));
    // Waits out its delay at the moment of the stop. Left alive it would turn the object between
    // seconds 5 and 6, which the six seconds run below would reveal.
    Tween::rotateTo(g, tweenArgs().y(90).time(1).delay(5));
    Tween::valueTo(g, 0, 1, tweenArgs().time(1), [&](float) { ++updates; });
    Tween::moveTo(other, tweenArgs().x(10).time(1));
    EXPECT_EQ(Tween::count(g), 4) << "delayed tweens count";
    frames(kSecond / 2);
    const Vector3 at = g.transform().position();
    const int updatesAtStop = updates;
    stopTweens(g);
    // Unlike a replacement, a stop shows in the count at once, without a step.
    EXPECT_EQ(Tween::count(g), 0);
    frames(6 * kSecond);
    EXPECT_EQ(g.transform().position(), at);
    EXPECT_EQ(g.transform().localEulerAngles(), Vector3(0, 0, 0));
    EXPECT_EQ(updates, updatesAtStop);
    // Stopping is not completing, so the move reports nothing.
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_EQ(other.transform().position().x, 10.f);
}

TEST_F(TweenTest, FadeTakesEachTargetFromItsOwnAlpha) {
    for (const bool children : {true, false}) {
        SCOPED_TRACE(children);
        auto& parent = make("Parent");
        auto& own = parent.addComponent<AlphaProbe>();
        auto& child = make("Child", &parent.transform());
        auto& childProbe = child.addComponent<AlphaProbe>();
        // Differs from the parent's alpha, so a fade that gave all targets one common value would
        // be caught: half-way the parent is at 0.5 and the child at 0.1.
        childProbe.value = 0.2f;
        auto& hidden = make("Hidden", &child.transform());
        auto& hiddenProbe = hidden.addComponent<AlphaProbe>();
        hidden.setActive(false);
        Tween::fadeTo(parent, 0.f, tweenArgs().time(1).ease("linear").includeChildren(children));
        frames(kSecond / 2);
        EXPECT_NEAR(own.value, 0.5f, 1e-4f);
        EXPECT_NEAR(childProbe.value, children ? 0.1f : 0.2f, 1e-4f);
        frames(kSecond / 2);
        EXPECT_EQ(own.value, 0.f);
        EXPECT_EQ(childProbe.value, children ? 0.f : 0.2f);
        // An inactive object below the parent is faded as well, so it would not reappear at its
        // old alpha when switched on.
        EXPECT_EQ(hiddenProbe.value, children ? 0.f : 1.f);
        destroy(parent);
        frames(1);
    }
    auto& bare = make("Bare");
    Tween::fadeTo(bare, 0.f, tweenArgs().time(0.1f));
    frames(kSecond);
    EXPECT_EQ(logCount("nothing there can fade"), 1);
}

TEST_F(TweenTest, ValueToReportsEveryFrameAndEndsOnItsTarget) {
    auto& g = make();
    std::vector<float> seen;
    Tween::valueTo(g, 100, 50, tweenArgs().time(0.5f).ease("easeInQuad"), [&](float v) { seen.push_back(v); });
    frames(kSecond);
    // Fatal, because the checks below index into the list. Half a second is 30 frames with one
    // report each.
    ASSERT_EQ(seen.size(), 30u);
    // Entry 14 is the 15th report, at half the time: 100 - 50 * 0.25 = 87.5.
    EXPECT_NEAR(seen[14], Ease::evaluate(EaseType::EaseInQuad, 100, 50, 0.5f), 1e-3f);
    EXPECT_EQ(seen.back(), 50.f);
}

TEST_F(TweenTest, UpdateCallbacksMayStartAndStopTweens) {
    auto& g = make();
    auto& other = make("Other");
    int stopped = 0, spawned = 0;
    // Stops its own tween while that tween is being stepped. The first update must then be the
    // last, so the counter stays at 1.
    Tween::valueTo(g, 0, 1, tweenArgs().time(1), [&](float) {
        ++stopped;
        Tween::stop(g);
    });
    // Each update starts more tweens, so the list grows while it is stepped.
    Tween::valueTo(other, 0, 1, tweenArgs().time(1), [&](float) {
        ++spawned;
        // Value tweens do not replace each other, so 50 more join in each of the 60 updates, 3000
        // in all. Each lasts three frames, so the ten frames after the loop are enough for the
        // last ones to end.
        for (int i = 0; i < 50; ++i) Tween::valueTo(other, 0, 1, tweenArgs().time(0.05f), [](float) {});
    });
    frames(kSecond);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(spawned, kSecond);
    frames(10);
    EXPECT_FALSE(Tween::isTweening(other));
}

}  // namespace
}  // namespace vt::test
