// Clips played by name: play, crossFade, stop, lengths, and keyframes moving
// children.

#include "AnimTestSupport.h"

namespace vt::test {
namespace {

// gun() has to run before gunX() or gunZ(), because it sets the pointer they read. Each call
// builds another object and points gunPart_ at the new Gun child.
class AnimationTest : public AnimTest {
protected:
    // A gun with its poses, the default one playing from the first frame.
    Animation& gun() {
        GameObject& g = actor("GunModel");
        gunPart_ = &engine_->createObject("Gun", &g.transform()).transform();
        Animation& a = g.addComponent<Animation>();
        a.clips = {"Idle", "Shoot", "Reload", "Missing"};
        a.clip = "Idle";
        return a;
    }
    float gunX() const { return gunPart_->localPosition().x; }
    float gunZ() const { return gunPart_->localPosition().z; }
    Transform* gunPart_ = nullptr;
};

TEST_F(AnimationTest, DefaultClipPlaysAutomatically) {
    for (bool automatic : {true, false}) {
        Animation& a = gun();
        a.playAutomatically = automatic;
        frames(1);
        EXPECT_EQ(a.isPlaying("Idle"), automatic);
        EXPECT_EQ(a.isPlaying(), automatic);
        destroy(a.gameObject());
        frames(1);
    }
}

TEST_F(AnimationTest, PlayStopsTheOthersAndAOneShotEndsOnItsLastPose) {
    Animation& a = gun();
    frames(1);
    startMarks();
    ASSERT_TRUE(a.play("Shoot"));
    EXPECT_FALSE(a.isPlaying("Idle"));
    EXPECT_TRUE(a.isPlaying("Shoot"));
    frames(6);  // 0.1 s of 0.25: z from -0.2 towards -0.05
    // 6 frames of 1/60 s are 0.1 s, or 0.4 of the clip, so z should be -0.2 + 0.15 * 0.4 = -0.14.
    EXPECT_NEAR(gunZ(), -0.2f + 0.15f * 0.4f, 1e-4);
    // Brings the total to 15 frames, exactly the clip's 0.25 s: it stops there, and the 10 frames
    // after show that the pose is held rather than reset.
    frames(9);
    EXPECT_FALSE(a.isPlaying("Shoot"));
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(gunZ(), -0.05f, 1e-5);
    frames(10);
    EXPECT_NEAR(gunZ(), -0.05f, 1e-5);
    EXPECT_EQ(marks(), (std::vector<std::string>{"1:shot"}));
}

TEST_F(AnimationTest, PlayingAPlayingClipKeepsItsTimeUntilStopped) {
    Animation& a = gun();
    frames(30);  // Idle started, and advanced, in frame 1
    // 30 frames have put Idle at 0.5 s, and playing it again leaves that time alone. Only after
    // stop() does play() begin from 0, which the next frame makes 1/60 s.
    a.play("Idle");
    EXPECT_NEAR(a.clipState("Idle")->time, 0.5f, 1e-4);
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    a.play("Idle");
    frames(1);
    EXPECT_NEAR(a.clipState("Idle")->time, 1.f / 60.f, 1e-5);
    a.stop("Idle");
    EXPECT_FALSE(a.isPlaying("Idle"));
}

TEST_F(AnimationTest, CrossFadeBlendsAndStopsTheOthersAfterItsTime) {
    Animation& a = gun();
    frames(1);
    startMarks();
    // The fade of 0.5 s takes 30 frames. After 15 of them Reload's weight is 0.5 and x is 0.5 * 0
    // + 0.5 * 1; after 30 Idle is stopped and x is 1.
    ASSERT_TRUE(a.crossFade("Reload", 0.5f));
    frames(15);  // halfway: Idle (x 0) and Reload (x 1) weigh the same
    EXPECT_TRUE(a.isPlaying("Idle"));
    EXPECT_TRUE(a.isPlaying("Reload"));
    EXPECT_NEAR(a.clipState("Reload")->weight, 0.5f, 1e-4);
    EXPECT_NEAR(gunX(), 0.5f, 1e-4);
    frames(15);
    EXPECT_FALSE(a.isPlaying("Idle"));
    EXPECT_TRUE(a.isPlaying("Reload"));
    EXPECT_NEAR(gunX(), 1.f, 1e-5);
    // 15 + 15 + 42 frames make 72, or 1.2 s, so Reload's time has run since the crossFade call and
    // not since the end of the fade.
    frames(42);  // Reload is 1.2 s long
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(marks(), (std::vector<std::string>{"60:reloaded"}));
}

TEST_F(AnimationTest, ClipsAndTheirLengths) {
    struct Case {
        const char* name;
        bool has;
        float length;
    };
    Animation& a = gun();
    frames(1);
    for (const Case c : {Case{"Idle", true, 2.f}, Case{"Shoot", true, 0.25f}, Case{"Reload", true, 1.2f},
                         Case{"Marker", false, 0.f},     // a clip file, but not this object's
                         Case{"Missing", false, 0.f}}) {  // listed, but no file
        SCOPED_TRACE(c.name);
        EXPECT_EQ(a.hasClip(c.name), c.has);
        EXPECT_FLOAT_EQ(a.clipLength(c.name), c.length);
    }
    // A refused play or crossFade must leave what is playing alone, hence the check on Idle after
    // both.
    EXPECT_FALSE(a.play("Marker"));
    EXPECT_FALSE(a.crossFade("Missing", 0.3f));
    EXPECT_TRUE(a.isPlaying("Idle"));
    EXPECT_EQ(logWith("Missing.json: cannot open").size(), 1u);
}

TEST_F(AnimationTest, KeyframesMoveAndTurnChildren) {
    GameObject& g = actor();
    Transform& arm = engine_->createObject("Arm", &g.transform()).transform();
    Transform& hand = engine_->createObject("Hand", &arm).transform();
    Animation& a = g.addComponent<Animation>();
    a.clips = {"Slide"};  // Arm y 0 -> 2 over 1 s, yaw 0 until 0.5 s then 90; Hand z 1 -> 3 by 0.5 s
    struct Case {
        int frame;
        float armY, armYaw, handZ;
    };
    int at = 0;
    // Frame numbers count from the start, and the loop runs only the difference. At frame 29 Arm's
    // y is 2 * 29/60 = 29/30 and its yaw still 0; one frame later, at 0.5 s, yaw is 90 with no
    // turn in between, and Hand reaches its last key.
    for (const Case c : {Case{15, 0.5f, 0.f, 2.f}, Case{29, 29 / 30.f, 0.f, 1 + 2 * 29 / 30.f}, Case{30, 1.f, 90.f, 3.f},
                         Case{45, 1.5f, 90.f, 3.f}, Case{60, 2.f, 90.f, 3.f}, Case{90, 2.f, 90.f, 3.f}}) {
        SCOPED_TRACE(c.frame);
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(arm.localPosition().y, c.armY, 1e-4);
        EXPECT_NEAR(arm.localEulerAngles().y, c.armYaw, 1e-3);
        EXPECT_NEAR(hand.localPosition().z, c.handZ, 1e-4);
    }
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationTest, MissingChildIsWarnedOnceAndTheRestStillMoves) {
    GameObject& g = actor();
    Transform& arm = engine_->createObject("Arm", &g.transform()).transform();
    Animation& a = g.addComponent<Animation>();
    a.clips = {"Slide"};  // also animates Arm/Hand, which this object lacks
    frames(30);
    EXPECT_NEAR(arm.localPosition().y, 1.f, 1e-4);
    EXPECT_EQ(logWith("no child 'Arm/Hand'").size(), 1u);
    EXPECT_TRUE(a.isPlaying("Slide"));
}

TEST_F(AnimationTest, PausedTimeHoldsClipsStill) {
    Animation& a = gun();
    frames(1);
    // With a time scale of 0 frames still run but clip time does not grow, so Idle stays at the
    // 1/60 s of its first frame.
    Time::setTimeScale(0);
    frames(30);
    Time::setTimeScale(1);
    EXPECT_NEAR(a.clipState("Idle")->time, 1.f / 60.f, 1e-5);
}

}  // namespace
}  // namespace vt::test
