// The small movers of the level scenes: speed boats circling their
// waypoints, the jeep driving at its target, and pieces that come loose
// from their parent when they hit the ground.

#include <cmath>

#include "game/level/GroundCheck.h"
#include "game/level/JeepMovement.h"
#include "game/level/SpeedBoats.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class MoversTest : public GameTest {
protected:
    Ref<Transform> point(Vector3 at) {
        GameObject& o = make("WayPoint");
        o.transform().setPosition(at);
        return &o.transform();
    }
};

bool finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

TEST_F(MoversTest, SpeedBoatCirclesItsRouteForEver) {
    GameObject& boatObject = make("Boat");
    SpeedBoats& boat = boatObject.addComponent<SpeedBoats>();
    const Vector3 corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    for (const Vector3 c : corners) boat.wayPointList.push_back(point(c));

    // Every change of waypoint, and where the boat was when it changed.
    std::vector<int> taken;
    std::vector<Vector3> at;
    int last = boat.currentWayPoint;
    for (int i = 0; i < 510; ++i) {  // 8.5 s: two and a half laps of 13.7 m at 4 m/s
        frames(1);
        if (boat.currentWayPoint == last) continue;
        last = boat.currentWayPoint;
        taken.push_back(last);
        at.push_back(boat.transform().position());
    }
    ASSERT_EQ(taken, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2}));
    for (size_t i = 0; i < taken.size(); ++i) {
        const int reached = (taken[i] + 2) % 3;  // the one before the newly taken waypoint
        EXPECT_EQ(at[i], corners[reached]) << "change " << i;
    }
    EXPECT_TRUE(finite(boat.transform().rotation()));
}

TEST_F(MoversTest, SpeedBoatWithOneWaypointStaysOnIt) {
    GameObject& boatObject = make("Boat");
    SpeedBoats& boat = boatObject.addComponent<SpeedBoats>();
    boat.wayPointList = {point({3, 0, 4})};
    advance(2);  // 5 m at 4 m/s
    ASSERT_EQ(boat.transform().position(), Vector3(3, 0, 4));
    advance(3);
    EXPECT_EQ(boat.transform().position(), Vector3(3, 0, 4));
    EXPECT_EQ(boat.currentWayPoint, 0);
    EXPECT_TRUE(finite(boat.transform().rotation()));
}

TEST_F(MoversTest, SpeedBoatSkipsAMissingWaypoint) {
    GameObject& boatObject = make("Boat");
    SpeedBoats& boat = boatObject.addComponent<SpeedBoats>();
    boat.wayPointList = {point({0, 0, 0}), nullptr, point({0, 0, 4})};
    frames(1);  // on the first waypoint: the gap is next
    for (int i = 0; boat.currentWayPoint != 0 && i < 120; ++i) frames(1);
    EXPECT_EQ(boat.transform().position(), Vector3(0, 0, 4));  // reached the one after the gap
    EXPECT_NEAR(Time::time(), 1.f, 3.f / 60);                   // 4 m at 4 m/s
    EXPECT_EQ(logCount("waypoint 1 is missing; skipping it"), 1);
    EXPECT_EQ(logCount("in SpeedBoats on '"), 0);  // nothing thrown
}

TEST_F(MoversTest, JeepDrivesStraightAtItsTargetWithoutTurning) {
    GameObject& jeepObject = make("Jeep");
    jeepObject.transform().setEulerAngles({0, 45, 0});
    const Quaternion facing = jeepObject.transform().rotation();
    JeepMovement& jeep = jeepObject.addComponent<JeepMovement>();
    jeep.target = point({10, 0, 0});
    jeep.speed = 5;
    advance(1);
    EXPECT_NEAR(jeepObject.transform().position().x, 5.f, 1e-3f);
    EXPECT_NEAR(jeepObject.transform().position().z, 0.f, 1e-6f);
    advance(2);
    EXPECT_EQ(jeepObject.transform().position(), Vector3(10, 0, 0));
    EXPECT_NEAR(Quaternion::angle(jeepObject.transform().rotation(), facing), 0.f, 1e-3f);
}

TEST_F(MoversTest, PieceComesLooseWhereItHitsTheGround) {
    struct Case {
        const char* groundTag;
        bool detached;
    };
    for (const Case c : {Case{"GroundCollider", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.groundTag);
        GameObject& ground = make("Ground");
        ground.tag = c.groundTag;
        ground.transform().setPosition({5, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {20, 1, 20};
        GameObject& truck = make("Truck");
        truck.transform().setPosition({5, 0, 0});
        GameObject& crate = make("Crate", &truck);
        crate.transform().setLocalPosition({0, 3, 0});
        crate.addComponent<BoxCollider>();
        crate.addComponent<Rigidbody>();
        crate.addComponent<GroundCheck>();

        advance(2);
        EXPECT_EQ(crate.transform().parent() == nullptr, c.detached);
        // Still where it landed in the world, not moved to its old local values.
        EXPECT_NEAR(crate.transform().position().x, 5.f, 0.05f);
        EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);

        destroy(ground);
        destroy(truck);
        destroy(crate);
        frames(1);
    }
}

}  // namespace
}  // namespace vt::test
