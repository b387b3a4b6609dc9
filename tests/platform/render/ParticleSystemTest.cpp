// Particle systems run headless: they emit, age and die on schedule, so
// game logic (and these tests) can count them frame by frame.

#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "platform/visual/ParticleSystem.h"

namespace vt::test {
namespace {

// Steps particle emitters through the test engine one frame at a time and checks their count, age,
// motion and look against numbers worked out by hand. A test takes an emitter from emitter(), sets
// its fields before the first frame so that the first emission already uses them, and then lets
// counts() run frames. Every schedule rests on a step of 1/60 s, so a time in seconds times 60 is
// a frame number. Entry i of the counts is read after i + 1 frames.
class Particles : public RenderTest {
protected:
    // Burst and spread are zeroed so that a test starts with no burst and with particles flying
    // straight along the object's forward axis; each test turns on just what it measures.
    ParticleSystem& emitter(Vector3 position = {}, Vector3 euler = {}) {
        GameObject& g = engine().createObject("Effect");
        g.transform().setPosition(position);
        g.transform().setEulerAngles(euler);
        auto& ps = g.addComponent<ParticleSystem>();
        ps.burst = 0;
        ps.spreadAngle = 0;
        return ps;
    }
    // The particle count after each of n frames.
    std::vector<int> counts(const ParticleSystem& ps, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            engine().runFrame();
            out.push_back(ps.particleCount());
        }
        return out;
    }
};

struct BurstCase {
    int burst;
    float lifetime;
    int framesAlive;  // lifetime × 60
};

class BurstSchedule : public Particles, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstSchedule, ABurstLivesItsLifetimeThenDies) {
    const BurstCase c = GetParam();
    ParticleSystem& ps = emitter();
    ps.burst = c.burst;
    ps.lifetime = c.lifetime;
    // Emission is over at half the lifetime, so at the end only the particles themselves could
    // keep the system alive.
    ps.duration = c.lifetime / 2;
    // For a lifetime of 0.5 s, n[0] to n[29] hold the burst and n[30] is the first zero.
    const std::vector<int> n = counts(ps, c.framesAlive + 3);
    for (int f = 0; f < c.framesAlive; ++f) ASSERT_EQ(n[static_cast<size_t>(f)], c.burst) << "frame " << f;
    EXPECT_EQ(n[static_cast<size_t>(c.framesAlive)], 0);
    EXPECT_FALSE(ps.isAlive());
}

INSTANTIATE_TEST_SUITE_P(Lifetimes, BurstSchedule,
                         ::testing::Values(BurstCase{20, 0.5f, 30}, BurstCase{1, 1.f / 60.f, 1}, BurstCase{7, 2.f, 120}));

TEST_F(Particles, ContinuousEmissionSettlesAtRateTimesLifetime) {
    struct Case {
        float rate, lifetime;
    };
    for (const Case c : {Case{30, 1}, Case{120, 0.25f}, Case{10, 3}}) {
        ParticleSystem& ps = emitter();
        ps.rate = c.rate;
        ps.lifetime = c.lifetime;
        ps.looping = true;
        // Running one lifetime plus a second gets past the build-up, when nothing has died yet.
        // Each case settles at 30 particles, for example 120 × 0.25, and the tolerance allows for
        // one being born or dying at the edge of a frame.
        const std::vector<int> n = counts(ps, static_cast<int>(c.lifetime * 60) + 60);
        EXPECT_NEAR(n.back(), c.rate * c.lifetime, 1.01) << "rate " << c.rate;
        destroy(ps.gameObject());
        engine().runFrame();
    }
}

TEST_F(Particles, AOneShotStopsEmittingAfterItsDuration) {
    ParticleSystem& ps = emitter();
    ps.rate = 60;
    ps.duration = 0.5f;
    ps.lifetime = 0.25f;
    // 29 frames are 0.483 s, just inside the 0.5 s duration, and 31 are 0.517 s, just past it. The
    // last particles die by 0.75 s, frame 45, so 47 frames leave none.
    counts(ps, 29);
    EXPECT_TRUE(ps.isEmitting());
    counts(ps, 2);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isAlive()) << "what was emitted lives on";
    counts(ps, 16);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, ALoopBurstsAgainEachCycle) {
    ParticleSystem& ps = emitter();
    ps.looping = true;
    ps.burst = 5;
    ps.duration = 0.5f;
    ps.lifetime = 0.2f;
    // Cycles start at 0, 0.5 and 1 s, and a lifetime of 0.2 s empties the system before the next
    // one.
    const std::vector<int> n = counts(ps, 70);
    EXPECT_EQ(n[5], 5);    // 0.1 s
    EXPECT_EQ(n[20], 0);   // 0.35 s
    EXPECT_EQ(n[35], 5);   // 0.6 s: the second cycle
    EXPECT_EQ(n[69], 5);   // 1.17 s: the third
}

TEST_F(Particles, ShowingTheObjectPlaysIt) {
    ParticleSystem& ps = emitter();
    ps.burst = 4;
    ps.lifetime = 5;
    GameObject& g = ps.gameObject();
    g.setActive(false);
    engine().runFrame();
    g.setActive(true);
    engine().runFrame();
    EXPECT_EQ(ps.particleCount(), 4);
    g.setActive(false);
    EXPECT_EQ(ps.particleCount(), 0) << "a hidden effect is gone";
    ps.playOnAwake = false;
    g.setActive(true);
    engine().runFrame();
    EXPECT_EQ(ps.particleCount(), 0);
    // Play, called by name, needs a frame before its burst shows, while Emit below adds its 3 at
    // once: 4 + 3 = 7 with no frame between.
    callOperation(ps, "Play", nlohmann::json::array());
    engine().runFrame();
    EXPECT_EQ(ps.particleCount(), 4);
    callOperation(ps, "Emit", {3});
    EXPECT_EQ(ps.particleCount(), 7);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, MotionFollowsSpeedDirectionAndGravity) {
    ParticleSystem& ps = emitter({1, 2, 3}, {0, 90, 0});  // facing +X
    ps.burst = 1;
    ps.speed = 10;
    ps.lifetime = 5;
    // 1 + 10 × 0.1 puts x at 2, while y and z keep their starting values.
    counts(ps, 7);  // emitted in the first frame, then 6 frames (0.1 s) of flight
    ASSERT_EQ(ps.particleCount(), 1);
    const Vector3 p = ps.particles()[0].position;
    EXPECT_NEAR(p.x, 2, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-3f);
    EXPECT_NEAR(p.z, 3, 1e-3f);

    ParticleSystem& falling = emitter();
    falling.burst = 1;
    falling.speed = 0;
    falling.gravity = 1;
    falling.lifetime = 5;
    // The tolerance leaves room for stepping once a frame, which can miss the exact 4.905 by about
    // 9.81 / 120 = 0.08.
    counts(falling, 61);
    EXPECT_NEAR(falling.particles()[0].position.y, -0.5f * 9.81f, 0.15f) << "a second of free fall";
}

TEST_F(Particles, SpreadKeepsParticlesInsideTheCone) {
    ParticleSystem& ps = emitter();
    ps.burst = 200;
    ps.spreadAngle = 30;
    ps.lifetime = 5;
    counts(ps, 1);
    for (const Particle& p : ps.particles())
        ASSERT_LE(Vector3::angle(Vector3::forward(), p.velocity), 30.01f);
    // The old particles must go first, or those from the narrow cone would be counted with the new
    // ones.
    ps.Clear();
    ps.spreadAngle = 180;
    ps.Emit(400);
    int backwards = 0;
    for (const Particle& p : ps.particles()) backwards += p.velocity.z < 0;
    EXPECT_GT(backwards, 100) << "180 degrees sends them every way";
}

TEST_F(Particles, LimitsTimeScaleAndLooks) {
    ParticleSystem& ps = emitter();
    ps.burst = 1000;
    ps.maxParticles = 50;
    ps.lifetime = 1;
    ps.startColor = Color(1, 1, 1, 1);
    ps.endColor = Color(1, 0, 0, 0);
    ps.startSize = 2;
    ps.endSize = 0;
    counts(ps, 1);
    EXPECT_EQ(ps.particleCount(), 50);
    // A hundred stopped frames are longer than the 1 s lifetime, so particles that still aged
    // would be dead by the check.
    Time::setTimeScale(0);
    counts(ps, 100);
    EXPECT_EQ(ps.particleCount(), 50) << "particles stand still with the game";
    EXPECT_FLOAT_EQ(ps.particles()[0].age, 0);
    Time::setTimeScale(1);
    // Thirty frames bring the age to half the lifetime, so size and colour are midway: 2 to 0
    // gives 1, and white to clear red gives 0.5 in green, blue and alpha.
    counts(ps, 30);
    const Particle& half = ps.particles()[0];
    EXPECT_NEAR(ps.sizeOf(half), 1, 1e-3f);
    EXPECT_EQ(ps.colorOf(half), Color(1, 0.5f, 0.5f, 0.5f));
}

TEST_F(Particles, RunsRepeatWithTheSameSeed) {
    auto run = [&] {
        ParticleSystem& ps = emitter();
        ps.burst = 10;
        ps.spreadAngle = 90;
        ps.speedRandomness = 0.5f;
        counts(ps, 1);
        // The velocities are copied out because the particles do not outlive the engine that
        // restart() replaces.
        std::vector<float> xs;
        for (const Particle& p : ps.particles()) xs.push_back(p.velocity.x);
        return xs;
    };
    const std::vector<float> first = run();
    restart();
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace vt::test
