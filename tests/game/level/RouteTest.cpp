// The player's route: flying an area's waypoints, arriving (enemies on,
// area counted, alert cleared, controller off, glide into the firing
// position), flying on when switched on again, and the rising-order checks
// that let an empty area be arrived at in the same step.

#include "game/level/GameManager.h"
#include "game/level/HelicopterManager.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class RouteTest : public GameTest {
protected:
    RouteTest() {
        // The level controller's own set-up is not under test: it stays asleep
        // on an inactive object and is only the holder of currentArea.
        GameObject& levelObject = make("Level");
        levelObject.setActive(false);
        level = &levelObject.addComponent<GameManager>();
        GameManager::_instance = level;
    }

    Ref<Transform> waypoint(Vector3 at) {
        GameObject& o = make("WayPoint");
        o.transform().setPosition(at);
        return &o.transform();
    }
    Ref<GameObject> group(const std::string& name) {
        GameObject& g = make(name);
        g.setActive(false);
        return &g;
    }
    Ref<GameObject> firingPosition(Vector3 at, Vector3 euler) {
        GameObject& o = make("FiringPosition");
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return &o;
    }
    HelicopterManager& vehicle() {
        GameObject& heli = make("Helicopter");
        return heli.addComponent<HelicopterManager>();
    }
    // Runs frames until the route holds at an area; returns the seconds flown.
    float flyUntilHeld(HelicopterManager& route, float atMostSeconds = 20) {
        const float from = Time::time();
        for (int i = 0; route.enabled() && i < static_cast<int>(atMostSeconds * 60); ++i) frames(1);
        return Time::time() - from;
    }

    GameManager* level = nullptr;
};

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RouteTest, ArrivesInArea1AndGlidesIntoItsFiringPosition) {
    HelicopterManager& route = vehicle();
    route.wayPointList = {waypoint({0, 0, 4}), waypoint({4, 0, 4})};
    route.area1TweenObj = firingPosition({6, 2, 5}, {0, 90, 0});
    const Ref<Transform> area2Start = waypoint({20, 0, 4});
    route.wayPointListArea2 = {area2Start};
    const Ref<GameObject> enemies1 = group("Area1"), enemies2 = group("Area2");
    route.totalAreas = {enemies1, enemies2};
    GameManager::sendAlert = true;

    const float flown = flyUntilHeld(route);
    EXPECT_NEAR(flown, 8.f / 4.f, 3.f / 60);  // 8 m at 4 m/s
    EXPECT_TRUE(enemies1->activeSelf());
    EXPECT_FALSE(enemies2->activeSelf());
    EXPECT_EQ(level->currentArea, 1);
    EXPECT_FALSE(GameManager::sendAlert);
    EXPECT_TRUE(route.reachedInArea);
    EXPECT_EQ(route.area, 2);
    EXPECT_EQ(route.currentWayPoint, 0);
    EXPECT_EQ(route.targetWayPoint, area2Start);  // ready for the next leg
    EXPECT_EQ(HelicopterManager::_instance.get(), &route);

    advance(5);
    EXPECT_FALSE(route.enabled());
    expectNear(route.transform().localPosition(), {6, 2, 5});
    expectNear(route.transform().eulerAngles(), {0, 90, 0}, 0.01f);
    advance(2);  // held: the route does not fly on by itself
    expectNear(route.transform().localPosition(), {6, 2, 5});
    EXPECT_EQ(level->currentArea, 1);
}

TEST_F(RouteTest, SwitchedOnAgainFliesOnToArea2) {
    HelicopterManager& route = vehicle();
    route.wayPointList = {waypoint({0, 0, 2})};
    route.wayPointListArea2 = {waypoint({0, 0, 10}), waypoint({5, 0, 10})};
    route.area2TweenObj = firingPosition({5, 3, 12}, {10, 180, 0});
    const Ref<GameObject> enemies1 = group("Area1"), enemies2 = group("Area2");
    route.totalAreas = {enemies1, enemies2};
    flyUntilHeld(route);
    ASSERT_EQ(level->currentArea, 1);
    EXPECT_EQ(logCount("reached succefully in area 2"), 0);

    GameManager::sendAlert = true;  // the player opened fire in area 1
    route.setEnabled(true);
    flyUntilHeld(route);
    EXPECT_EQ(level->currentArea, 2);
    EXPECT_TRUE(enemies2->activeSelf());
    EXPECT_FALSE(GameManager::sendAlert);
    EXPECT_EQ(route.area, 3);
    EXPECT_EQ(logCount("reached succefully in area 2"), 1);
    advance(5);
    expectNear(route.transform().localPosition(), {5, 3, 12});
}

TEST_F(RouteTest, AnEmptyArea2IsArrivedAtInTheSameStepAsArea1) {
    HelicopterManager& route = vehicle();
    route.wayPointList = {waypoint({0, 0, 2})};
    const Ref<Transform> area3Start = waypoint({0, 0, 12});
    route.wayPointListArea3 = {area3Start};
    const Ref<GameObject> enemies1 = group("Area1"), enemies2 = group("Area2"), enemies3 = group("Area3");
    route.totalAreas = {enemies1, enemies2, enemies3};

    flyUntilHeld(route);
    EXPECT_EQ(level->currentArea, 2);
    EXPECT_TRUE(enemies1->activeSelf());
    EXPECT_TRUE(enemies2->activeSelf());
    EXPECT_FALSE(enemies3->activeSelf());
    EXPECT_EQ(route.area, 3);
    EXPECT_EQ(route.targetWayPoint, area3Start);
    EXPECT_EQ(logCount("reached succefully in area 2"), 1);
    EXPECT_EQ(logCount("in area 3 now"), 1);
}

TEST_F(RouteTest, Area3IsOnlyArrivedAtWithAThirdEnemyGroup) {
    struct Case {
        int groups;
        bool arrives;
    };
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.groups);
        HelicopterManager& route = vehicle();
        route.wayPointList = {waypoint({0, 0, 1})};
        route.wayPointListArea2 = {waypoint({0, 0, 2})};
        route.wayPointListArea3 = {waypoint({0, 0, 3}), waypoint({0, 0, 4})};
        for (int i = 1; i <= c.groups; ++i) route.totalAreas.push_back(group("Area" + std::to_string(i)));
        level->currentArea = 0;
        flyUntilHeld(route);
        route.setEnabled(true);
        flyUntilHeld(route);
        ASSERT_EQ(level->currentArea, 2);

        route.setEnabled(true);
        flyUntilHeld(route, 3);
        EXPECT_EQ(level->currentArea, c.arrives ? 3 : 2);
        EXPECT_EQ(route.enabled(), !c.arrives);
        EXPECT_EQ(route.area, c.arrives ? 4 : 3);
        if (!c.arrives) {
            // Stopped at the end of area 3's list, still switched on.
            expectNear(route.transform().position(), {0, 0, 4});
            EXPECT_EQ(route.currentWayPoint, 2);
        }
        destroy(route.gameObject());
        frames(1);
    }
}

TEST_F(RouteTest, MissingWaypointsGroupsAndControllerAreSkippedWithWarnings) {
    HelicopterManager& route = vehicle();
    const Ref<Transform> gone = waypoint({0, 0, 3});
    route.wayPointList = {waypoint({0, 0, 2}), nullptr, gone, waypoint({2, 0, 2})};
    route.wayPointListArea2 = {waypoint({9, 0, 9})};
    route.totalAreas = {};     // no group for area 1
    route.area1TweenObj = nullptr;  // no firing position
    GameManager::_instance = nullptr;  // no level controller
    destroy(gone->gameObject());

    flyUntilHeld(route);
    EXPECT_FALSE(route.enabled());
    EXPECT_EQ(route.area, 2);
    EXPECT_TRUE(route.reachedInArea);
    // At the last waypoint, give or take the one pull towards area 2 in the arrival frame.
    expectNear(route.transform().position(), {2, 0, 2}, route.speed / 60 + 1e-4f);
    EXPECT_EQ(logCount("is missing; skipping it"), 2);
    EXPECT_EQ(logCount("no enemy group for area 1"), 1);
    EXPECT_EQ(logCount("no level controller"), 1);
    EXPECT_EQ(logCount("no firing position for area 1"), 1);
    EXPECT_EQ(logCount("in HelicopterManager on '"), 0);  // nothing thrown out of the step
}

}  // namespace
}  // namespace vt::test
