// The receiver base: its RootObject defaulting to its own object, `mee`, and
// the hit sound played from a short-lived emitter at the hit point.

#include "game/enemies/AS_BulletHiter.h"
#include "platform/audio/AudioClips.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Adds receivers to bare objects and checks what they set up on waking and what they leave in the
// audio events. A receiver on an active object wakes as it is added, so one whose fields the scene
// fills in must be added while its object is inactive. The static mee is shared by all receivers
// and moves to the latest one to wake.
class HitReceiverTest : public GameTest {};

TEST_F(HitReceiverTest, AReceiverOwnsItsHitPointsUnlessTheSceneNamesAnotherObject) {
    GameObject& owner = make("Tank");
    GameObject& plain = make("Crate");
    auto& own = plain.addComponent<AS_BulletHiter>();
    EXPECT_EQ(own.RootObject.get(), &plain);
    EXPECT_EQ(AS_BulletHiter::mee.get(), &own);

    GameObject& part = make("Turret");
    part.setActive(false);
    auto& named = part.addComponent<AS_BulletHiter>();
    named.RootObject = owner;  // as the scene sets it, before the receiver wakes
    part.setActive(true);
    EXPECT_EQ(named.RootObject.get(), &owner);
    EXPECT_EQ(AS_BulletHiter::mee.get(), &named);
}

TEST_F(HitReceiverTest, TheHitSoundPlaysOnceAtTheHitPointNotBelowHalfPitchAndItsEmitterGoes) {
    GameObject& crate = make("Crate");
    auto& receiver = crate.addComponent<AS_BulletHiter>();
    // With a single clip in the list there is no doubt which one is played.
    receiver.Sounds = {AudioClips::get("hit")};
    struct Case {
        float timeScale, pitch;
    };
    // The pitch follows the time scale but stops at 0.5, so 0.7 stays 0.7 while 0.2 and a stopped
    // clock both give 0.5.
    for (const Case c : {Case{1, 1}, Case{0.7f, 0.7f}, Case{0.5f, 0.5f}, Case{0.2f, 0.5f}, Case{0, 0.5f}}) {
        SCOPED_TRACE(c.timeScale);
        Time::setTimeScale(c.timeScale);
        const size_t before = events("audio.play").size();
        receiver.AddAudio({1, 2, 3});
        const auto plays = events("audio.play");
        ASSERT_EQ(plays.size(), before + 1);
        const auto& play = plays.back().data;
        EXPECT_EQ(play["clip"], "hit");
        EXPECT_FLOAT_EQ(play["pitch"].get<float>(), c.pitch);
        EXPECT_EQ(play["position"], nlohmann::json({1, 2, 3}));
    }
    // The last case left the clock stopped, so normal speed is restored before the emitter's
    // lifetime is measured.
    Time::setTimeScale(1);
    Ref<GameObject> emitter = GameObject::find("HitAudio");
    ASSERT_TRUE(emitter);
    // The checks at 2.9 s and 3.1 s enclose the 3 s lifetime; the reference turns false once its
    // object is destroyed.
    advance(2.9);
    EXPECT_TRUE(emitter);
    advance(0.2);
    EXPECT_FALSE(emitter) << "removed 3 s after it was made";
}

TEST_F(HitReceiverTest, AReceiverWithoutSoundsStaysSilent) {
    auto& receiver = make("Crate").addComponent<AS_BulletHiter>();
    // An empty list must make no emitter at all, not merely a silent one.
    receiver.AddAudio({0, 0, 0});
    EXPECT_TRUE(events("audio.play").empty());
    EXPECT_EQ(GameObject::find("HitAudio"), nullptr);
}

}  // namespace
}  // namespace vt::test
