// Trigger and collision callbacks: one enter and one exit per pair, stays
// in between, both sides told, and a rigid body needed on one side.

#include <algorithm>
#include <functional>

#include "PhysicsTestSupport.h"

namespace vt::test {
namespace {

using ContactTest = PhysicsTest;

// Collapses runs of the same event: {"enter:A", "stay:A" ×n, "exit:A"} -> "enter stay exit".
std::vector<std::string> runs(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    // Only neighbours are compared, so an event that comes back later is kept: enter, stay, stay,
    // exit, enter gives four entries.
    for (const auto& e : events)
        if (out.empty() || out.back() != e) out.push_back(e);
    return out;
}

TEST_F(ContactTest, KinematicBodyPassingThroughATrigger) {
    BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.isTrigger = true;
    auto& zoneLog = zone.gameObject().addComponent<ContactLog>();
    SphereCollider& ball = sphere("Ball", {-5, 0, 0}, 0.5f);
    body(ball.gameObject(), true);
    auto& ballLog = ball.gameObject().addComponent<ContactLog>();

    int overlapping = 0;
    for (int i = 0; i <= 40; ++i) {
        // The zone reaches 1 from the centre and the ball's radius is 0.5, so they overlap while
        // |x| < 1.5. Starting at -5.1 keeps the steps off that exact edge: x goes from -1.6 to
        // -1.35 on the way in and from 1.4 to 1.65 on the way out. That makes 12 overlapping
        // steps, hence 11 stays.
        const float x = -5.1f + 0.25f * static_cast<float>(i);
        ball.transform().setPosition({x, 0, 0});
        frames(1);
        overlapping += std::fabs(x) < 1.5f;
    }
    EXPECT_EQ(runs(zoneLog.events), (std::vector<std::string>{"enter:Ball", "stay:Ball", "exit:Ball"}));
    EXPECT_EQ(runs(ballLog.events), (std::vector<std::string>{"enter:Zone", "stay:Zone", "exit:Zone"}));
    EXPECT_EQ(zoneLog.count("enter:Ball"), 1);
    EXPECT_EQ(zoneLog.count("exit:Ball"), 1);
    EXPECT_EQ(zoneLog.count("stay:Ball"), overlapping - 1);  // every step but the first
    EXPECT_EQ(ballLog.count("stay:Zone"), overlapping - 1);
}

TEST_F(ContactTest, NothingWithoutARigidBody) {
    BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.isTrigger = true;
    auto& log = zone.gameObject().addComponent<ContactLog>();
    SphereCollider& ball = sphere("Ball", {-3, 0, 0});
    for (int i = 0; i <= 24; ++i) {
        // Runs from -3 to 3 in 25 steps, straight through the zone. The ball has no rigid body, so
        // even a full crossing must stay silent.
        ball.transform().setPosition({-3.f + 0.25f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ContactTest, StartingToOverlapReportsEnterOnce) {
    // One way for an overlap to begin: `before` prevents it and `change` brings it about.
    struct Case {
        const char* what;
        std::function<void(BoxCollider& zone)> before;  // zone not overlapping, or not a live trigger
        std::function<void(BoxCollider& zone)> change;
    };
    // In the "grew" case the zone first reaches only 0.1 from its centre, while the ball begins at
    // 0.6 - 0.3 = 0.3. Grown to 5.2 it reaches 2.6 and takes the ball in. In the other cases the
    // zone keeps its full size, which already covers the ball.
    const Case cases[] = {
        {"enabled", [](BoxCollider& z) { z.setEnabled(false); }, [](BoxCollider& z) { z.setEnabled(true); }},
        {"object activated", [](BoxCollider& z) { z.gameObject().setActive(false); },
         [](BoxCollider& z) { z.gameObject().setActive(true); }},
        {"became a trigger", [](BoxCollider& z) { z.isTrigger = false; }, [](BoxCollider& z) { z.isTrigger = true; }},
        {"grew", [](BoxCollider& z) { z.size = {0.2f, 0.2f, 0.2f}; }, [](BoxCollider& z) { z.size += Vector3(5, 5, 5); }},
        {"moved onto it", [](BoxCollider& z) { z.transform().setPosition({10, 0, 0}); },
         [](BoxCollider& z) { z.transform().setPosition({0, 0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
        zone.isTrigger = true;
        auto& log = zone.gameObject().addComponent<ContactLog>();
        // Off to the side so the zone's shrunk size is clear of it.
        SphereCollider& ball = sphere("Ball", {0.6f, 0, 0}, 0.3f);
        body(ball.gameObject(), true);
        // Applied before the first frame, so no step sees the zone and the ball overlapping as a
        // live trigger.
        c.before(zone);
        frames(3);
        // Drops whatever the setup produced, so the list compared below holds just the effect of
        // `change`.
        log.events.clear();
        c.change(zone);
        frames(3);
        // Compared without runs(), so the timing counts as well: enter in the first of the three
        // frames, then one stay in each of the other two.
        EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Ball", "stay:Ball", "stay:Ball"}));
        destroy(zone.gameObject());
        destroy(ball.gameObject());
        // Lets the destruction take effect, so the next case does not meet this one's zone or
        // ball.
        frames(1);
    }
}

TEST_F(ContactTest, LeavingByDisableReportsExitToTheOtherSide) {
    BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.isTrigger = true;
    auto& zoneLog = zone.gameObject().addComponent<ContactLog>();
    SphereCollider& ball = sphere("Ball", {0, 0, 0});
    body(ball.gameObject(), true);
    frames(2);
    // The zone is untouched and must still hear the exit, although the collider that left is no
    // longer active.
    ball.setEnabled(false);
    frames(2);
    EXPECT_EQ(runs(zoneLog.events), (std::vector<std::string>{"enter:Ball", "stay:Ball", "exit:Ball"}));
    // Destroyed inside: its pair just ends.
    ball.setEnabled(true);
    frames(2);
    destroy(ball.gameObject());
    frames(1);  // still there for this frame's step
    // Cleared only after that frame, since its step may still report the ball. The two frames that
    // follow must then be silent: a destroyed object brings no exit.
    zoneLog.events.clear();
    frames(2);
    EXPECT_TRUE(zoneLog.events.empty());
}

TEST_F(ContactTest, TriggersOnABodyChildReachTheBodyObject) {
    // A rocket: body on the root, trigger on a child; both objects hear it.
    GameObject& rocket = object("Rocket", {0, 5, 0});
    body(rocket, false, false);
    auto& rootLog = rocket.addComponent<ContactLog>();
    GameObject& nose = engine().createObject("Nose", &rocket.transform());
    auto& noseTrigger = nose.addComponent<SphereCollider>();
    noseTrigger.isTrigger = true;
    auto& noseLog = nose.addComponent<ContactLog>();
    auto& tankLog = box("Tank", {0, 0, 0}, {2, 2, 2}).gameObject().addComponent<ContactLog>();
    // Falling from 5 to below -3 is more than 8 units, about 1.33 seconds at this speed, and has
    // to fit into the 90 frames. The tank ends at y = -1, so by then the nose is well clear of it.
    rocket.getComponent<Rigidbody>()->velocity = {0, -6, 0};
    frames(90);
    EXPECT_EQ(rootLog.count("enter:Tank"), 1);
    EXPECT_EQ(noseLog.count("enter:Tank"), 1);
    // The tank is told the object that carries the collider, Nose, not the root that carries the
    // body.
    EXPECT_EQ(tankLog.count("enter:Nose"), 1);
    EXPECT_EQ(tankLog.count("exit:Nose"), 1);  // a trigger does not stop the rocket
    EXPECT_LT(rocket.transform().position().y, -3.f);
}

TEST_F(ContactTest, FallingBodyHitsTheGroundOnceAndLeavesOnce) {
    // Its centre is at -0.5 and its height is 1, so the surface lies at y = 0. The heights
    // expected below are measured from there.
    BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundLog = ground.gameObject().addComponent<ContactLog>();
    BoxCollider& crate = box("Crate", {0, 3, 0});
    Rigidbody& rb = body(crate.gameObject());
    auto& crateLog = crate.gameObject().addComponent<ContactLog>();
    frames(120);
    // One entry after 120 frames: resting on the ground does not repeat the hit.
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"hit:Ground"}));
    EXPECT_EQ(groundLog.events, (std::vector<std::string>{"hit:Crate"}));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on the ground
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    const Collision& hit = crateLog.collisions.front();
    EXPECT_EQ(hit.collider.get(), &ground);
    // The ground has a collider but no rigid body, so the crate is told of none.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_GT(p.normal.y, 0.99f);  // from the ground towards the crate
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    }
    EXPECT_GT(hit.relativeVelocity.y, 5.f);  // the ground came up at it at impact speed
    // Each side gets the collision from its own point of view, so velocity and normal change sign
    // for the ground.
    EXPECT_LT(groundLog.collisions.front().relativeVelocity.y, -5.f);
    EXPECT_LT(groundLog.collisions.front().contacts.front().normal.y, -0.99f);

    crate.transform().setPosition({0, 5, 0});  // lifted away by game code
    // Without this the crate would keep the velocity it had before being lifted, and the second
    // fall would not start from rest.
    rb.velocity = Vector3::zero();
    frames(1);
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"hit:Ground", "left:Ground"}));
    EXPECT_EQ(groundLog.events, (std::vector<std::string>{"hit:Crate", "left:Crate"}));
    frames(120);
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"hit:Ground", "left:Ground", "hit:Ground"}));

    // A kinematic body and a static collider never touch.
    rb.isKinematic = true;
    // With its centre at 0.2 the crate sinks 0.3 into the ground, so there is an overlap to
    // ignore. The count of 2 below is the two falls from before, with nothing added.
    crate.transform().setPosition({0, 0.2f, 0});
    frames(3);
    EXPECT_EQ(crateLog.count("hit:Ground"), 2);
}

// Contacts between a sleeping body and the scenery are not worked out again
// while neither moves; what game code does to the scenery still counts.
TEST_F(ContactTest, ABodyAsleepOnTheGroundHearsTheSceneryChange) {
    // A change to the scenery and the exact events the sleeping crate must hear from it.
    struct Case {
        const char* what;
        std::function<void(BoxCollider& ground, BoxCollider& block)> change;
        std::vector<std::string> heard;
    };
    // At rest the crate fills y from 0 to 1. The block, 0.5 high and centred at 1, reaches down to
    // 0.75 and so cuts into it. Moving the ground puts its surface at -4.5; shifting its collider
    // centre by -3 puts it at -3 while the object itself stays put.
    const Case cases[] = {
        {"a block moved onto it", [](BoxCollider&, BoxCollider& b) { b.transform().setPosition({0, 1, 0}); }, {"hit:Block"}},
        {"a block switched on around it",
         [](BoxCollider&, BoxCollider& b) {
             b.setEnabled(false);
             b.transform().setPosition({0, 1, 0});
             b.setEnabled(true);
         },
         {"hit:Block"}},
        {"the ground moved away", [](BoxCollider& g, BoxCollider&) { g.transform().setPosition({0, -5, 0}); }, {"left:Ground"}},
        {"the ground grew away from it", [](BoxCollider& g, BoxCollider&) { g.center = {0, -3, 0}; }, {"left:Ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        BoxCollider& block = box("Block", {10, 1, 0}, {0.5f, 0.5f, 0.5f});
        // Starts 0.1 above its resting height, so it really lands but has little to settle before
        // it sleeps.
        BoxCollider& crate = box("Crate", {0, 0.6f, 0});
        Rigidbody& rb = body(crate.gameObject());
        auto& log = crate.gameObject().addComponent<ContactLog>();
        // Waits for sleep itself rather than a guessed number of frames. The cap of 600 ends the
        // loop if the crate stays awake, and the ASSERT then stops the test, since an awake body
        // would prove nothing here.
        for (int i = 0; i < 600 && !rb.isSleeping(); ++i) frames(1);
        ASSERT_TRUE(rb.isSleeping());
        // Removes the landing on the ground, which would otherwise stand before the expected
        // event.
        log.events.clear();
        c.change(ground, block);
        // A single frame: the change must be noticed in the very next one, not when the body
        // happens to wake.
        frames(1);
        EXPECT_EQ(log.events, c.heard);
        for (GameObject* g : {&ground.gameObject(), &block.gameObject(), &crate.gameObject()}) destroy(*g);
        frames(1);
    }
}

TEST_F(ContactTest, SameSceneSameOutcome) {
    // Builds the scene, runs it and returns the positions as one flat list, 12 crates with 3
    // numbers each. It must start in an empty engine, as it does not clear away what it adds.
    auto run = [this] {
        box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<Rigidbody*> crates;
        for (int i = 0; i < 12; ++i) {
            // The offsets and turns make an uneven tower, so there are plenty of contacts whose
            // order could matter. Crate 5, for instance, stands at (0.6, 6.5, 0.2), turned by 85
            // degrees.
            BoxCollider& c = box("Crate", {0.3f * static_cast<float>(i % 3), 1.f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
            c.transform().setEulerAngles({0, 17.f * static_cast<float>(i), 5.f});
            crates.push_back(&body(c.gameObject()));
        }
        frames(150);
        std::vector<float> out;
        for (Rigidbody* rb : crates) {
            const Vector3 p = rb->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const std::vector<float> first = run();
    // Starts the engine afresh, so the second run inherits neither the crates nor any physics
    // state of the first.
    restart();
    // Exact equality, with no tolerance: even a difference in rounding between the two runs counts
    // as a failure.
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace vt::test
