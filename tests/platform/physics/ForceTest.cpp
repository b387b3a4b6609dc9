// Forces: each mode's change of velocity over one step, torque, pushes at a
// point, explosions with falloff and lift, and gravity.

#include "PhysicsTestSupport.h"

namespace vt::test {
namespace {

// Runs the force calls on bodies with known mass and inertia, so the velocity expected after a
// step can be worked out by hand. The tests make a body, queue a push, run frames and compare the
// result with that figure. The balls from floating() have gravity off and angular drag at zero, so
// what they gain comes from the push alone.
class ForceTest : public PhysicsTest {
protected:
    // A 2 kg ball of radius 0.5 floating free: inertia 2/5·m·r² = 0.2.
    Rigidbody& floating(Vector3 at = {}) {
        SphereCollider& s = sphere("Ball", at, 0.5f);
        Rigidbody& rb = body(s.gameObject(), false, false);
        rb.mass = 2.f;
        rb.angularDrag = 0.f;
        return rb;
    }
    // The expected values count frames(1) as one physics step of this length.
    static constexpr float dt = 1.f / 60.f;
};

TEST_F(ForceTest, ModesGiveTheirChangeOfVelocity) {
    struct Case {
        ForceMode mode;
        Vector3 force;
        Vector3 dv;
    };
    // On 2 kg, a force of 12 acts for one step and gives 12 / 60 / 2 = 0.1 m/s, while an impulse
    // of 12 gives 12 / 2 = 6 m/s. The last two modes ignore mass: 30 m/s² over 1/60 s is 0.5 m/s.
    const Case cases[] = {
        {ForceMode::Force, {12, 0, 0}, {12 * dt / 2, 0, 0}},
        {ForceMode::Impulse, {12, 0, 0}, {6, 0, 0}},
        {ForceMode::VelocityChange, {0, 3, -1}, {0, 3, -1}},
        {ForceMode::Acceleration, {0, 0, 30}, {0, 0, 30 * dt}},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = floating();
        rb.velocity = {1, 0, 0};
        rb.addForce(c.force, c.mode);
        EXPECT_EQ(rb.velocity, Vector3(1, 0, 0)) << "nothing happens before the step";
        frames(1);
        EXPECT_LT(Vector3::distance(rb.velocity, Vector3(1, 0, 0) + c.dv), 1e-5f) << "mode " << static_cast<int>(c.mode);
        frames(1);
        EXPECT_LT(Vector3::distance(rb.velocity, Vector3(1, 0, 0) + c.dv), 1e-5f) << "a push lasts one step";
        // The next case puts its ball at the same origin, so this one is destroyed and given a
        // frame to leave. Two overlapping balls could push each other apart and spoil the
        // velocities.
        destroy(rb.gameObject());
        frames(1);
    }
}

TEST_F(ForceTest, TorqueModesTurnByTheInertia) {
    struct Case {
        ForceMode mode;
        Vector3 torque;
        Vector3 dw;
    };
    // Same pattern as for forces, with the inertia of 0.2 in place of the mass: 1.2 / 60 / 0.2 =
    // 0.1 rad/s, and an impulse of 1 gives 1 / 0.2 = 5 rad/s.
    const Case cases[] = {
        {ForceMode::Force, {0, 1.2f, 0}, {0, 1.2f * dt / 0.2f, 0}},
        {ForceMode::Impulse, {0, 1, 0}, {0, 5, 0}},
        {ForceMode::VelocityChange, {2, 0, 0}, {2, 0, 0}},
        {ForceMode::Acceleration, {0, 0, 6}, {0, 0, 6 * dt}},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = floating();
        rb.addTorque(c.torque, c.mode);
        frames(1);
        EXPECT_LT(Vector3::distance(rb.angularVelocity, c.dw), 1e-4f) << "mode " << static_cast<int>(c.mode);
        destroy(rb.gameObject());
        frames(1);
    }
}

// The point lies 1 m from the centre, outside the ball's radius of 0.5: the lever runs from the
// centre of mass and the point need not touch the shape.
TEST_F(ForceTest, ForceAtAPointAlsoTurns) {
    Rigidbody& rb = floating();
    rb.addForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);  // lever of 1 m along +X
    frames(1);
    EXPECT_LT(Vector3::distance(rb.velocity, {0, 0, 0.5f}), 1e-5f);
    // (1, 0, 0) × (0, 0, 1) = (0, −1, 0), over the inertia of 0.2.
    EXPECT_LT(Vector3::distance(rb.angularVelocity, {0, -5, 0}), 1e-4f);
}

TEST_F(ForceTest, ExplosionFallsOffWithDistanceAndLifts) {
    struct Case {
        const char* what;
        Vector3 at;
        float upwards;
        Vector3 dv;  // force 100 as an impulse on 2 kg, radius 10
    };
    const float f = 100.f / 2.f;
    const Vector3 lift = Vector3(3, 2, 0).normalized();
    // Strength falls in a line with the distance to the ball's surface: at 3 m that is 2.5 m, so 1
    // − 2.5 / 10 = 0.75 of 50 m/s. At 10.6 m the surface is 10.1 m away, beyond the radius. Lift
    // lowers the blast centre for the direction alone: (3, 0, 0) seen from (0, −2, 0) points along
    // (3, 2, 0), and the strength stays at 0.75. Without lift, a ball at the centre has no
    // direction to go and stays put.
    const Case cases[] = {
        {"near: 2.5 m to its surface", {3, 0, 0}, 0.f, {f * 0.75f, 0, 0}},
        {"farther: 5.5 m", {6, 0, 0}, 0.f, {f * 0.45f, 0, 0}},
        {"other side", {0, 0, -6}, 0.f, {0, 0, -f * 0.45f}},
        {"just outside", {10.6f, 0, 0}, 0.f, {}},
        {"far outside", {30, 0, 0}, 0.f, {}},
        {"lifted", {3, 0, 0}, 2.f, lift * (f * 0.75f)},
        {"centred on it, lifted", {0, 0, 0}, 1.f, {0, f, 0}},
        {"centred on it, no lift", {0, 0, 0}, 0.f, {}},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = floating(c.at);
        rb.addExplosionForce(100.f, {0, 0, 0}, 10.f, c.upwards, ForceMode::Impulse);
        frames(1);
        EXPECT_LT(Vector3::distance(rb.velocity, c.dv), 1e-3f) << c.what << ": " << rb.velocity;
        destroy(rb.gameObject());
        frames(1);
    }
}

TEST_F(ForceTest, ExplosionDefaultModeIsAOneStepForce) {
    Rigidbody& rb = floating({0, 0, 0});
    // Centred on the blast, the ball gets full strength straight up: 1000 / 60 / 2 ≈ 8.33 m/s.
    rb.addExplosionForce(1000.f, {0, 0, 0}, 1000.f, 3.f);
    frames(1);
    EXPECT_NEAR(rb.velocity.y, 1000.f * dt / 2.f, 1e-3f);
}

TEST_F(ForceTest, GravityDragAndKinematicBodies) {
    Rigidbody& falling = body(sphere("Falling", {0, 100, 0}).gameObject());
    Rigidbody& slowed = floating({10, 0, 0});
    slowed.drag = 6.f;
    slowed.velocity = {10, 0, 0};
    Rigidbody& still = body(sphere("Still", {20, 0, 0}).gameObject(), true);
    still.addForce({100, 0, 0}, ForceMode::VelocityChange);
    frames(1);
    EXPECT_NEAR(falling.velocity.y, -9.81f * dt, 1e-5f);
    // The step updates velocity first and moves by the new value, so the drop is g·dt² ≈ 0.0027 m
    // and not half of that.
    EXPECT_NEAR(falling.transform().position().y, 100.f - 9.81f * dt * dt, 1e-4f);
    // Drag divides the velocity: 10 / (1 + 6 / 60) ≈ 9.09, where multiplying by 1 − 0.1 would give
    // 9.
    EXPECT_NEAR(slowed.velocity.x, 10.f / (1.f + 6.f * dt), 1e-3f);
    EXPECT_EQ(still.transform().position(), Vector3(20, 0, 0));

    // Gravity is a global that the next step reads, so a change applies to bodies already falling.
    Physics::gravity = {0, 0, 0};
    const float before = falling.velocity.y;
    frames(1);
    EXPECT_NEAR(falling.velocity.y, before, 1e-5f);
    falling.useGravity = true;
    Physics::gravity = {0, -20, 0};
    frames(1);
    EXPECT_NEAR(falling.velocity.y, before - 20.f * dt, 1e-4f);
}

TEST_F(ForceTest, CentreOfMassFollowsTheShapes) {
    GameObject& g = object("Lopsided", {0, 0, 0});
    auto& b = g.addComponent<BoxCollider>();
    // Moving the shape up by 1 moves the centre of mass with it, while the object's own position
    // stays at the origin.
    b.center = {0, 1, 0};
    Rigidbody& rb = body(g, false, false);
    EXPECT_LT(Vector3::distance(rb.worldCenterOfMass(), {0, 1, 0}), 1e-5f);
    // A push through the centre of mass does not turn it.
    rb.addForceAtPosition({5, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    frames(10);
    EXPECT_LT(rb.angularVelocity.magnitude(), 1e-4f);
    EXPECT_NEAR(rb.velocity.x, 5.f, 1e-4f);
    EXPECT_NEAR(g.transform().position().x, 5.f * 10 * dt, 1e-3f);
    EXPECT_NEAR(g.transform().position().y, 0.f, 1e-4f);
}

}  // namespace
}  // namespace vt::test
