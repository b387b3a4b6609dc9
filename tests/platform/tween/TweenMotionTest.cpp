// Moves, rotations and scales: where they start, where they land, which
// axes they touch, how they loop, and how punch-scale ends.

#include <functional>

#include "TweenTestSupport.h"

namespace vt::test {
namespace {

// Headless, frame n of a tween made between frames ends n/60 s into it.

TEST_F(TweenTest, MoveLandsExactlyOnItsTargetAfterItsTimeOrDistanceOverSpeed) {
    // A speed is turned into a time by the distance: 10 units at 5 per second take 2 seconds. It
    // beats a given time, so the row with time 9 and speed 10 arrives after one second.
    struct Case {
        const char* name;
        TweenArgs args;
        int lastFrame;  // the frame it arrives in
    };
    const Case cases[] = {
        {"time", tweenArgs().position({10, 0, 0}).time(2), 2 * kSecond},
        {"speed", tweenArgs().position({10, 0, 0}).speed(5), 2 * kSecond},
        {"speed wins over time", tweenArgs().position({10, 0, 0}).time(9).speed(10), kSecond},
        {"zero time", tweenArgs().position({10, 0, 0}).time(0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& g = make();
        // Linear keeps the object clearly short of the target one frame early: after 119 of 120
        // frames it is at 9.92.
        Tween::moveTo(g, TweenArgs(c.args).ease("linear"));
        frames(c.lastFrame - 1);
        if (c.lastFrame > 1) {
            EXPECT_LT(g.transform().position().x, 10.f);
        }
        frames(1);
        EXPECT_EQ(g.transform().position(), Vector3(10, 0, 0));
        EXPECT_FALSE(Tween::isTweening(g));
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, DefaultEaseIsExponentialEaseOut) {
    auto& g = make();
    Tween::moveTo(g, tweenArgs().position({8, 0, 0}).time(1));
    frames(kSecond / 2);
    // Half-way the curve stands at 1 - 2^-5 of the change, so 8 gives 7.75.
    EXPECT_NEAR(g.transform().position().x, Ease::evaluate(EaseType::EaseOutExpo, 0, 8, 0.5f), 1e-3f);
    // Lands on the target, not on the curve's 99.9%.
    frames(kSecond / 2);
    EXPECT_EQ(g.transform().position().x, 8.f);
}

TEST_F(TweenTest, UnknownEaseWarnsOnceAndRunsLinear) {
    auto& a = make("A");
    auto& b = make("B");
    Tween::moveTo(a, tweenArgs().position({10, 0, 0}).ease("easeSideways"));
    Tween::moveTo(b, tweenArgs().position({10, 0, 0}).ease("easeSideways"));
    frames(kSecond / 4);
    // No time is given, so reaching 2.5 of 10 after a quarter second also fixes the default time
    // at one second.
    EXPECT_NEAR(a.transform().position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(b.transform().position().x, 2.5f, 1e-3f);
    // Both tweens name the same unknown ease, and the warning comes once per name, not once per
    // tween.
    EXPECT_EQ(logCount("easeSideways"), 1);
}

TEST_F(TweenTest, MovesInWorldOrParentSpace) {
    struct Case {
        bool local;
        // The same resting place in both spaces. Local (0, 0, 5) is doubled by the scale and
        // turned onto the x axis, giving (10, 0, 0) from the parent and so (20, 0, 0) in the
        // world.
        Vector3 world, localPos;
    };
    // Parent at (10, 0, 0), turned 90 degrees about y and scaled by 2.
    for (const Case c : {Case{false, {0, 0, 5}, {-2.5f, 0, -5}}, Case{true, {20, 0, 0}, {0, 0, 5}}}) {
        SCOPED_TRACE(c.local);
        auto& parent = make("Parent");
        parent.transform().setPosition({10, 0, 0});
        parent.transform().setEulerAngles({0, 90, 0});
        parent.transform().setLocalScale({2, 2, 2});
        auto& child = make("Child", &parent.transform());
        Tween::moveTo(child, tweenArgs().position({0, 0, 5}).time(0.5f).local(c.local));
        frames(kSecond);
        EXPECT_TRUE(near(child.transform().position(), c.world));
        EXPECT_TRUE(near(child.transform().localPosition(), c.localPos));
        destroy(parent);
        frames(1);
    }
}

// One "from" tween of each kind: where it jumps to and what it returns to.
struct FromCase {
    const char* name;
    std::function<void(GameObject&, float delay)> launch;
    // Reduces the tweened property to one vector so that the cases share their checks. The
    // rotation is read as the direction in which forward points: (1, 0, 0) after a turn of 90
    // degrees about y.
    std::function<Vector3(GameObject&)> read;
    // Where it must stand right after the launch, and where it must be when the tween is over.
    Vector3 jumped, original;
};

TEST_F(TweenTest, FromTweensJumpAtOnceEvenWithADelayAndReturnToWhereTheyWere) {
    const FromCase cases[] = {
        {"move",
         [](GameObject& g, float d) { Tween::moveFrom(g, tweenArgs().position({0, 1000, 0}).time(0.4f).delay(d)); },
         [](GameObject& g) { return g.transform().position(); }, {0, 1000, 0}, {3, 4, 5}},
        {"scale",
         [](GameObject& g, float d) {
             Tween::scaleFrom(g, tweenArgs().scale({0, 0, 0}).time(0.4f).delay(d).ease("spring"));
         },
         [](GameObject& g) { return g.transform().localScale(); }, {0, 0, 0}, {1, 1, 1}},
        {"rotate",
         [](GameObject& g, float d) { Tween::rotateFrom(g, tweenArgs().rotation({0, 90, 0}).time(0.4f).delay(d)); },
         [](GameObject& g) { return g.transform().rotation() * Vector3::forward(); }, {1, 0, 0}, {0, 0, 1}},
    };
    for (const FromCase& c : cases)
        for (const float delay : {0.f, 0.5f}) {
            SCOPED_TRACE(std::string(c.name) + " delay " + std::to_string(delay));
            auto& g = make();
            g.transform().setPosition({3, 4, 5});
            c.launch(g, delay);
            // No frame has run yet, so the jump has to happen inside the launching call; otherwise
            // the object would be seen at its old place first.
            EXPECT_TRUE(near(c.read(g), c.jumped)) << "right after the call";
            frames(static_cast<int>(delay * kSecond));
            EXPECT_TRUE(near(c.read(g), c.jumped)) << "through the delay";
            // The 0.4 seconds are 24 frames, run as two halves of 12. At the middle the object
            // must have left the jumped value, which shows that the delay was not applied twice.
            frames(kSecond / 5);
            EXPECT_FALSE(near(c.read(g), c.jumped, 0.01f)) << "on the way";
            frames(kSecond / 5);
            EXPECT_TRUE(near(c.read(g), c.original, 1e-4f)) << "back";
            destroy(g);
            frames(1);
        }
}

TEST_F(TweenTest, OnlyTheNamedAxesAreAnimated) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> launch;
        std::function<Vector3(GameObject&)> read;
        // A position row with z = 7 shows that the outside change survived. The row whose vector
        // names z expects 5, because the tween keeps writing that axis.
        Vector3 expected;
    };
    // The object starts at (1, 2, 3), Euler (10, 30, 0), scale (1, 1, 1); z of
    // the position is changed by other code half-way.
    const Case cases[] = {
        {"move x", [](GameObject& g) { Tween::moveTo(g, tweenArgs().x(9).time(1)); },
         [](GameObject& g) { return g.transform().position(); }, {9, 2, 7}},
        {"an axis wins over the vector",
         [](GameObject& g) { Tween::moveTo(g, tweenArgs().position({5, 5, 5}).x(-1).time(1)); },
         [](GameObject& g) { return g.transform().position(); }, {-1, 5, 5}},
        {"move from x", [](GameObject& g) { Tween::moveFrom(g, tweenArgs().x(-800).time(1)); },
         [](GameObject& g) { return g.transform().position(); }, {1, 2, 7}},
        {"scale y", [](GameObject& g) { Tween::scaleTo(g, tweenArgs().y(3).time(1)); },
         [](GameObject& g) { return g.transform().localScale(); }, {1, 3, 1}},
        {"scale from x and y",
         [](GameObject& g) { Tween::scaleFrom(g, tweenArgs().x(2.5f).y(2.5f).time(1).ease("easeOutElastic")); },
         [](GameObject& g) { return g.transform().localScale(); }, {1, 1, 1}},
        {"rotate z", [](GameObject& g) { Tween::rotateTo(g, tweenArgs().z(20).time(1)); },
         [](GameObject& g) { return g.transform().eulerAngles(); }, {10, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& g = make();
        g.transform().setPosition({1, 2, 3});
        g.transform().setEulerAngles({10, 30, 0});
        c.launch(g);
        frames(kSecond / 2);
        // Reads the position back and changes only z, so x and y stay as the tween left them.
        Vector3 p = g.transform().position();
        p.z = 7;
        g.transform().setPosition(p);
        // Runs to 1.5 seconds, past the end, so a final write to an axis that was not named would
        // also be caught.
        frames(kSecond);
        EXPECT_TRUE(near(c.read(g), c.expected));
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, RotatingOneAxisThroughStraightDownKeepsTheOtherAxes) {
    // Title cards turn in from -90 degrees about x; the yaw must survive the
    // moment the pitch is exactly vertical.
    auto& g = make();
    // Yaw and roll are both set and differ. With a pitch of 90 degrees either way they turn about
    // the same axis, so angles read back from the rotation there could not tell them apart.
    g.transform().setEulerAngles({0, 30, 15});
    Tween::rotateFrom(g, tweenArgs().x(-90).time(0.4f));
    // Checked before any frame, while the pitch is exactly vertical, and again after the end with
    // the old pitch restored.
    EXPECT_TRUE(sameRotation(g.transform().rotation(), {-90, 30, 15}));
    frames(kSecond);
    EXPECT_TRUE(sameRotation(g.transform().rotation(), {0, 30, 15}));
}

TEST_F(TweenTest, RotateToTakesTheShortWayRoundOnEachAxis) {
    struct Case {
        // From 350 to 10 is 20 degrees through 0, not 340 back. In the last row y goes from 20 to
        // 205.46 - 360 = -154.54, so half-way is -67.27, while x passes from 10 to -3. The
        // opposite angles are pinned to the way through 180.
        Vector3 from, to, halfWay;
    };
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
        {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
        {{350, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {{0, 0, 350}, {0, 0, 10}, {0, 0, 0}},
        {{0, 90, 0}, {0, -90, 0}, {0, 180, 0}},  // exactly opposite: either way is as short
        {{10, 20, 0}, {357, 205.46f, 0}, {3.5f, -67.27f, 0}}  // y: 20 down to -154.54,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        auto& g = make();
        g.transform().setEulerAngles(c.from);
        Tween::rotateTo(g, tweenArgs().rotation(c.to).time(1).ease("linear"));
        frames(kSecond / 2);
        EXPECT_TRUE(sameRotation(g.transform().rotation(), c.halfWay));
        frames(kSecond / 2);
        EXPECT_TRUE(sameRotation(g.transform().rotation(), c.to));
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, RotateByTurnsTheWholeAmount) {
    auto& g = make();
    Tween::rotateBy(g, tweenArgs().amount({0, 270, 0}).time(1).ease("linear").local(true));
    frames(kSecond / 3);
    // A third of 270 is 90. Taking the short way to the same final rotation would turn by -90 in
    // all and stand at -30 here, which the end check alone could not reveal.
    EXPECT_TRUE(sameRotation(g.transform().localRotation(), {0, 90, 0}));
    frames(2 * kSecond / 3);
    EXPECT_TRUE(sameRotation(g.transform().localRotation(), {0, 270, 0}));
}

TEST_F(TweenTest, LoopsRestartAndPingPongsGoBackAndForth) {
    struct Case {
        LoopType loop;
        int frame;
        // A ping-pong at frame 135 is 2.25 seconds in, a quarter into its third leg and again
        // going out, so 2.5. At frame 60 the two kinds differ: the ping-pong is at 10, while the
        // loop has already begun again at 0.
        float x;
    };
    // One second from 0 to 10, linear.
    const Case cases[] = {
        {LoopType::PingPong, 30, 5},  {LoopType::PingPong, 60, 10}, {LoopType::PingPong, 90, 5},
        {LoopType::PingPong, 120, 0}, {LoopType::PingPong, 135, 2.5f}, {LoopType::PingPong, 600, 0},
        {LoopType::Loop, 30, 5},      {LoopType::Loop, 60, 0},      {LoopType::Loop, 90, 5},
        {LoopType::Loop, 615, 2.5f},  {LoopType::None, 90, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.loop) << " at frame " << c.frame);
        auto& g = make();
        Tween::moveTo(g, tweenArgs().x(10).time(1).ease("linear").loop(c.loop));
        frames(c.frame);
        EXPECT_NEAR(g.transform().position().x, c.x, 1e-3f);
        // Only the tween without a loop has ended; the others run until their object is destroyed.
        EXPECT_EQ(Tween::isTweening(g), c.loop != LoopType::None);
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, PingPongReturnsAlongTheSameCurve) {
    auto& g = make();
    Tween::moveTo(g, tweenArgs().x(10).time(1).ease("easeInQuad").loop(LoopType::PingPong));
    frames(15);
    const float out = g.transform().position().x;
    frames(90);  // 15 frames before the end of the way back
    // The way back retraces the curve, so both readings are 10 * 0.25^2 = 0.625. If the return
    // were eased afresh from 10 to 0, it would stand at 4.375 here.
    EXPECT_NEAR(g.transform().position().x, out, 1e-3f);
}

TEST_F(TweenTest, PunchScaleWobblesAndEndsExactlyOnTheStartScale) {
    struct Case {
        Vector3 start, amount;
        LoopType loop;
    };
    for (const Case c : {Case{{1, 1, 1}, {0.5f, 0.5f, 0.5f}, LoopType::None},
                         Case{{2, 0.5f, 1}, {-0.3f, 0.2f, 0}, LoopType::None},
                         Case{{1, 1, 1}, {0.1f, 0.1f, 0.1f}, LoopType::Loop}}) {
        SCOPED_TRACE(::testing::Message() << c.amount);
        auto& g = make();
        g.transform().setLocalScale(c.start);
        Tween::punchScale(g, tweenArgs().amount(c.amount).time(1).loop(c.loop));
        bool grew = false, shrank = false;
        for (int f = 1; f < kSecond; ++f) {
            frames(1);
            const float d = g.transform().localScale().x - c.start.x;
            // Multiplying by the amount makes the sign relative to the punch, so the row with -0.3
            // counts as grown when its scale drops. The x amount of a row must not be 0, or
            // neither flag could be set.
            grew |= d * c.amount.x > 1e-3f;
            shrank |= d * c.amount.x < -1e-3f;
            // An axis with no amount must keep its scale exactly in every frame, not merely come
            // back to it.
            if (c.amount.z == 0.f) {
                EXPECT_EQ(g.transform().localScale().z, c.start.z) << "frame " << f;
            }
        }
        EXPECT_TRUE(grew);
        EXPECT_TRUE(shrank);
        frames(1);
        // A loop is a hair into its next run by now.
        EXPECT_TRUE(near(g.transform().localScale(), c.start, c.loop == LoopType::None ? 0.f : 1e-4f));
        EXPECT_EQ(Tween::isTweening(g), c.loop == LoopType::Loop);
        destroy(g);
        frames(1);
    }
}

TEST_F(TweenTest, PunchScaleShorthandRunsForItsTime) {
    auto& g = make();
    Tween::punchScale(g, {0.2f, 0.2f, 0.2f}, 0.5f);
    frames(kSecond / 2 - 1);
    // After 29 of 30 frames it is still running, so the last argument is really taken as the time
    // in seconds.
    EXPECT_TRUE(Tween::isTweening(g));
    frames(1);
    EXPECT_FALSE(Tween::isTweening(g));
    EXPECT_EQ(g.transform().localScale(), Vector3::one());
}

TEST_F(TweenTest, TweensThatNameNothingWarnAndDoNothing) {
    auto& g = make();
    // A move looks for a position or single axes and takes no notice of a rotation, so nothing is
    // left to animate. The scale below has a time but no value.
    Tween::moveTo(g, tweenArgs().rotation({1, 2, 3}));
    Tween::scaleTo(g, tweenArgs().time(2));
    // Read without running a frame: such a call never adds a tween, instead of adding one that
    // ends at once.
    EXPECT_EQ(Tween::count(g), 0);
    EXPECT_EQ(logCount("names no value"), 2);
}

}  // namespace
}  // namespace vt::test
