// The moving soldiers: the patroller that walks between two points and fires
// from where the alert finds it, the hider that sprints to a firing spot and
// then changes cover after every cycle, and the plain path follower.

#include <algorithm>
#include <map>

#include "game/enemies/EnemyHiding.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyWayPoints.h"
#include "SoldierTestSupport.h"

namespace vt::test {
namespace {

constexpr float kY = 0.8f;  // every soldier and point stands at this height

class MovingSoldierTest : public SoldierTest {
public:
    using GameTest::frames;  // for the case tables

    GameObject& point(const std::string& name, Vector3 at, float yaw = 0) {
        GameObject& g = make(name);
        g.transform().setPosition(at);
        g.transform().setRotation(Quaternion::euler(0, yaw, 0));
        points_[name] = &g.transform();
        return g;
    }

    // A patroller at the origin walking between (-5, 0, 0) and (5, 0, 0), started.
    EnemyPatrol& patroller(float yRot = 0) {
        GameObject& s = instantiate(PrefabRef::load("EnemyPatroller"), {0, kY, 0}, Quaternion::identity());
        EnemyPatrol& p = *s.getComponent<EnemyPatrol>();
        p.target1 = point("Left", {-5, kY, 0}, 270).transform();
        p.target2 = point("Right", {5, kY, 0}, 90).transform();
        p.yRot = yRot;
        frames(1);
        return p;
    }

    // A hider at the origin with the same patrol ends, whose first firing spot
    // is where it stands unless told otherwise, and with
    // three short cover paths. Element 0 of the paths of areas 2 and 3 lies far
    // away: walking to it would show at once.
    EnemyHiding& hider(int totalAreas = 3, Vector3 spot = {0, kY, 0}) {
        GameObject& s = instantiate(PrefabRef::load("EnemyHider"), {0, kY, 0}, Quaternion::identity());
        EnemyHiding& h = *s.getComponent<EnemyHiding>();
        h.target1 = point("Left", {-5, kY, 0}, 270).transform();
        h.target2 = point("Right", {5, kY, 0}, 90).transform();
        h.runningTarget = point("Spot", spot).transform();
        h.wayPointList = {point("A0", {0, kY, 4}).transform(), point("A1", {4, kY, 4}).transform()};
        h.area1TweenObj = point("M1", {4, kY, 5}, 10);
        h.wayPointListArea2 = {point("B0", {100, kY, 100}).transform(), point("B1", {8, kY, 4}).transform()};
        h.area2TweenObj = point("M2", {9, kY, 4.5f}, 20);
        h.wayPointListArea3 = {point("C0", {-100, kY, 100}).transform(), point("C1", {8, kY, 8}).transform()};
        h.area3TweenObj = point("M3", {8, kY, 9}, 30);
        h.totalAreas = totalAreas;
        h.yRot = 45;
        frames(1);
        return h;
    }

    // Alerts the hider and runs until it has turned at its spot and started firing.
    void alertUntilAiming(EnemyHiding& h) {
        GameManager::sendAlert = true;
        for (int guard = 0; (!h.isAlert || h.isRunning) && guard < 600; ++guard) frames(1);
        ASSERT_FALSE(h.isRunning) << "it never took aim";
        ASSERT_TRUE(h.isReached);
    }

    // The named point the object stands exactly on, or "".
    std::string pointUnder(const GameObject& s) const {
        for (const auto& [name, at] : points_)
            if (s.transform().position() == at->position()) return name;
        return {};
    }

    void hit(GameObject& s) {
        holdGun(2);  // 3 of its 10 hit points
        shoot(*s.getComponent<Hit_Body>());
    }
    void kill(GameObject& s) { shoot(*headOf(s).getComponent<Hit_Head>()); }

private:
    std::map<std::string, Transform*> points_;
};

TEST_F(MovingSoldierTest, NeitherKindShootsBeforeTheAlertButBothPatrol) {
    struct Case {
        const char* name;
        std::function<GameObject&(MovingSoldierTest&)> place;
    };
    const Case cases[] = {
        {"patroller", [](MovingSoldierTest& t) -> GameObject& { return t.patroller().gameObject(); }},
        {"hider", [](MovingSoldierTest& t) -> GameObject& { return t.hider().gameObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& s = c.place(*this);
        int seen = 0;
        float furthestRight = 0, furthestLeft = 0;
        const auto hurts = recordHurts(30, [&](double) {
            seen += projectilesAlive();
            furthestRight = std::max(furthestRight, s.transform().position().x);
            furthestLeft = std::min(furthestLeft, s.transform().position().x);
        });
        EXPECT_TRUE(hurts.empty());
        EXPECT_EQ(seen, 0);
        EXPECT_GT(furthestRight, 3.9f) << "walked to the right end";
        EXPECT_LT(furthestLeft, -3.9f) << "and back to the left one";
        destroy(s);
        frames(1);
    }
}

TEST_F(MovingSoldierTest, AnAlertedPatrollerFiresFromWhereItStandsAndHurtsAtTheSixthAndThirteenthShot) {
    EnemyPatrol& p = patroller();
    advance(1);
    const Vector3 stoodAt = p.transform().position();
    GameManager::sendAlert = true;
    frames(1);
    EXPECT_TRUE(p.isAlert);
    EXPECT_FALSE(p.isWalkingRight);
    EXPECT_TRUE(p.gameObject().getComponent<BodyRotateSegmentEnemy>()->enabled());
    // 2 s wait, shots 0.2 s apart; a cycle is 4.6 s.
    const auto hurts = recordHurts(10);
    expectTimes(timesOf(hurts), {3.0, 4.4, 7.6, 9.0}, 4 * kFrame);
    EXPECT_EQ(p.transform().position(), stoodAt);
}

TEST_F(MovingSoldierTest, APatrollerHitStartsItsBurstOverFromTheTwoSecondWait) {
    EnemyPatrol& p = patroller();
    GameManager::sendAlert = true;
    frames(1);
    advance(2.5);  // mid-burst, before its first hurt
    hit(p.gameObject());
    EXPECT_EQ(p.shootStartTime, 2);
    const auto hurts = recordHurts(4.5);
    expectTimes(timesOf(hurts), {3.0, 4.4}, 4 * kFrame);
}

TEST_F(MovingSoldierTest, AnAlertedHiderHurtsAtTheSixthShotOfEachHalfOfItsCycle) {
    EnemyHiding& h = hider();
    alertUntilAiming(h);
    EXPECT_NEAR(h.transform().localEulerAngles().y, 44.5f, 0.5f);
    // From taking aim: 2.5 s wait, six shots, the 5 s cover step, six shots.
    const auto hurts = recordHurts(9.8);
    expectTimes(timesOf(hurts), {3.5, 9.7}, 4 * kFrame);
    EXPECT_FALSE(h.isChanging);
    advance(0.2);
    EXPECT_TRUE(h.isChanging) << "the cycle ends by leaving for the next cover";
    EXPECT_FALSE(h.isReached);
}

TEST_F(MovingSoldierTest, AnAlertedHiderSprintsOntoItsSpotAndFiresOnlyOnceItHasTurned) {
    EnemyHiding& h = hider(3, {0, kY, 6});  // 6 units at 3 x speed 2: 1 s
    GameManager::sendAlert = true;
    frames(1);
    EXPECT_TRUE(h.isRunning);
    EXPECT_TRUE(h.gameObject().getComponent<BodyRotateSegmentEnemy>()->enabled());
    advance(0.9);
    EXPECT_TRUE(h.isRunning);
    EXPECT_FALSE(h.isReached);
    alertUntilAiming(h);
    EXPECT_EQ(h.transform().position(), Vector3(0, kY, 6));
    EXPECT_EQ(hurtTaken(), 0);
    expectTimes(timesOf(recordHurts(4)), {3.5}, 4 * kFrame);
}

// However the sprint leaves it facing, the turn at the spot ends on the
// firing heading and the cycle starts: closing in from above (where the turn
// only ever comes within rounding of yRot) and across 0 as well.
TEST_F(MovingSoldierTest, AHiderTakesAimFromEitherSideOfItsHeading) {
    struct Case {
        const char* name;
        Vector3 spot;  // the sprint leaves it facing this way
        float yRot;
    };
    const Case cases[] = {
        {"from below", {0, kY, 6}, 45},
        {"from above", {6, kY, 0}, 45},
        {"up to 0 from below", {-6, kY, 6}, 0},
        {"down to 0 from above", {6, kY, 6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::sendAlert = false;
        EnemyHiding& h = hider(3, c.spot);
        h.yRot = c.yRot;
        alertUntilAiming(h);
        EXPECT_NEAR(Mathf::deltaAngle(c.yRot, h.transform().localEulerAngles().y), -0.5f, 0.51f);
        EXPECT_EQ(timesOf(recordHurts(3.6)).size(), 1u) << "its cycle runs";
        destroy(h.gameObject());
        frames(1);
    }
}

// A hit during the sprint starts a cycle; the arrival starts the cycle over,
// so only one runs and the player is hurt at one cadence.
TEST_F(MovingSoldierTest, AHiderHitWhileSprintingRunsOneCycleFromTakingAim) {
    EnemyHiding& h = hider(3, {0, kY, 12});  // 2 s of sprint
    GameManager::sendAlert = true;
    frames(1);
    advance(0.5);
    ASSERT_TRUE(h.isRunning);
    hit(h.gameObject());
    alertUntilAiming(h);
    const auto hurts = recordHurts(10);
    expectTimes(timesOf(hurts), {3.5, 9.7}, 4 * kFrame);
}

TEST_F(MovingSoldierTest, KillingEitherKindEndsItsShootingAtOnce) {
    struct Case {
        const char* name;
        std::function<GameObject&(MovingSoldierTest&)> placeAndAlert;
        double firstHurt;  // after the alert (patroller) or after taking aim (hider)
    };
    const Case cases[] = {
        {"patroller",
         [](MovingSoldierTest& t) -> GameObject& {
             EnemyPatrol& p = t.patroller();
             GameManager::sendAlert = true;
             t.frames(1);
             return p.gameObject();
         },
         3.0},
        {"hider",
         [](MovingSoldierTest& t) -> GameObject& {
             EnemyHiding& h = t.hider();
             t.alertUntilAiming(h);
             return h.gameObject();
         },
         3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::sendAlert = false;
        GameObject& s = c.placeAndAlert(*this);
        advance(c.firstHurt - 0.15);
        ASSERT_EQ(hurtTaken(), 0);
        kill(s);
        EXPECT_FALSE(s.activeSelf());
        EXPECT_TRUE(recordHurts(20).empty());
    }
}

// The patroller turns back within a unit of an end point; the hider walks on
// until it stands exactly on it. Both then pause for 5 s.
TEST_F(MovingSoldierTest, PatrollerStopsShortOfTheEndAndHiderStandsOnIt) {
    struct Case {
        const char* name;
        std::function<GameObject&(MovingSoldierTest&)> place;
        std::function<bool(GameObject&)> walkingRight, walkingLeft;
        bool onTheEnd;
    };
    const Case cases[] = {
        {"patroller", [](MovingSoldierTest& t) -> GameObject& { return t.patroller(90).gameObject(); },
         [](GameObject& s) { return s.getComponent<EnemyPatrol>()->isWalkingRight; },
         [](GameObject& s) { return s.getComponent<EnemyPatrol>()->isWalkingLeft; }, false},
        {"hider", [](MovingSoldierTest& t) -> GameObject& { return t.hider().gameObject(); },
         [](GameObject& s) { return s.getComponent<EnemyHiding>()->isWalkingRight; },
         [](GameObject& s) { return s.getComponent<EnemyHiding>()->isWalkingLeft; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& s = c.place(*this);
        const Vector3 end(5, kY, 0);
        int guard = 0;
        while (c.walkingRight(s) && ++guard < 600) frames(1);
        ASSERT_FALSE(c.walkingRight(s));
        const Vector3 stopped = s.transform().position();
        const float left = Vector3::distance(stopped, end);
        if (c.onTheEnd) {
            EXPECT_EQ(left, 0.f);
        } else {
            EXPECT_GT(left, 0.f);
            EXPECT_LE(left, 1.f);
        }
        advance(4.9);
        EXPECT_EQ(s.transform().position(), stopped) << "pausing";
        EXPECT_FALSE(c.walkingLeft(s));
        advance(0.2);
        EXPECT_TRUE(c.walkingLeft(s)) << "after 5 s it walks back";
        destroy(s);
        frames(1);
    }
}

TEST_F(MovingSoldierTest, APausingPatrollerTurnsToItsFiringHeading) {
    EnemyPatrol& p = patroller(200);
    int guard = 0;
    while (p.isWalkingRight && ++guard < 600) frames(1);
    advance(4);
    EXPECT_NEAR(p.transform().localEulerAngles().y, 200, 1);
}

TEST_F(MovingSoldierTest, AHiderHitInItsCoverStepStartsOverAndStillHurtsOnlyAfterEachSixthShot) {
    EnemyHiding& h = hider();
    alertUntilAiming(h);
    advance(5);  // in the 5 s cover step, after the first hurt
    ASSERT_EQ(hurtTaken(), 1);
    hit(h.gameObject());
    EXPECT_EQ(h.shootStartTime, 2.5f);
    const auto hurts = recordHurts(10);
    expectTimes(timesOf(hurts), {3.5, 9.7}, 4 * kFrame);
}

// Cover areas seen at the end of each frame, and the points walked to while
// changing cover in area 2.
struct CoverRun {
    std::vector<int> areas;
    std::vector<std::string> area2Targets;
    std::vector<std::string> stoodOn;
};

CoverRun runCovers(EnemyHiding& h, double seconds, auto&& frame, auto&& under) {
    CoverRun run;
    const double end = Time::time() + seconds;
    while (Time::time() < end) {
        frame();
        if (run.areas.empty() || run.areas.back() != h.area) run.areas.push_back(h.area);
        if (h.isChanging && h.area == 2 && h.targetWayPoint) {
            const std::string name = h.targetWayPoint->gameObject().name;
            if (run.area2Targets.empty() || run.area2Targets.back() != name) run.area2Targets.push_back(name);
        }
        const std::string at = under();
        if (!at.empty() && (run.stoodOn.empty() || run.stoodOn.back() != at)) run.stoodOn.push_back(at);
    }
    return run;
}

TEST_F(MovingSoldierTest, WithThreeCoverAreasTheHiderCyclesOneTwoThreeOne) {
    EnemyHiding& h = hider(3);
    alertUntilAiming(h);
    const CoverRun run = runCovers(h, 40, [&] { frames(1); }, [&] { return pointUnder(h.gameObject()); });
    EXPECT_EQ(run.areas, (std::vector<int>{1, 2, 3, 1})) << "4 is never left standing";
    // Each path's end tweens it onto that area's marker.
    const std::vector<std::string> markers{"M1", "M2", "M3"};
    std::vector<std::string> markersReached;
    for (const std::string& p : run.stoodOn)
        if (p[0] == 'M') markersReached.push_back(p);
    EXPECT_EQ(markersReached, markers) << ::testing::PrintToString(run.stoodOn);
}

TEST_F(MovingSoldierTest, AfterTheFirstCoverChangeTheHiderFirstWalksBackToTheLastPointOfThePreviousPath) {
    EnemyHiding& h = hider(3);
    alertUntilAiming(h);
    const CoverRun run = runCovers(h, 26, [&] { frames(1); }, [&] { return pointUnder(h.gameObject()); });
    EXPECT_EQ(run.area2Targets, (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(run.stoodOn, (std::vector<std::string>{"Spot", "A0", "A1", "M1", "A1", "B1", "M2"}))
        << "element 0 of the area-2 path is never walked to";
}

// With two cover areas the end of the area-3 path is never taken: the hider
// stays on its last point, still changing, and only a hit makes it fire again.
TEST_F(MovingSoldierTest, WithTwoCoverAreasTheHiderStaysAtTheEndOfItsAreaThreePath) {
    EnemyHiding& h = hider(2);
    alertUntilAiming(h);
    advance(40);
    EXPECT_EQ(h.area, 3);
    EXPECT_TRUE(h.isChanging);
    EXPECT_EQ(pointUnder(h.gameObject()), "C1");
    EXPECT_TRUE(recordHurts(15).empty());

    hit(h.gameObject());
    const auto hurts = recordHurts(20);
    expectTimes(timesOf(hurts), {3.5, 9.7}, 4 * kFrame);
    EXPECT_EQ(pointUnder(h.gameObject()), "C1");
    EXPECT_EQ(h.area, 3);
}

TEST_F(MovingSoldierTest, AHiderHitWhileChangingCoverFiresAsItWalks) {
    EnemyHiding& h = hider(3);
    h.wayPointList = {point("Far", {0, kY, 30}).transform()};  // 5 s of walking
    alertUntilAiming(h);
    advance(10);
    ASSERT_TRUE(h.isChanging);
    hit(h.gameObject());
    const auto hurts = recordHurts(3.6);
    EXPECT_TRUE(h.isChanging) << "still on its way";
    expectTimes(timesOf(hurts), {3.5}, 4 * kFrame);
}

TEST_F(MovingSoldierTest, APathFollowerWalksItsPointsOnceWhenToldAndThenStands) {
    GameObject& mover = make("Mover");
    mover.transform().setPosition({0, 0, 0});
    EnemyWayPoints& w = mover.addComponent<EnemyWayPoints>();
    w.speed = 3;
    w.wayPointList = {point("P0", {0, 0, 3}).transform(), point("P1", {3, 0, 3}).transform(),
                      point("P2", {3, 0, 0}).transform()};
    advance(3);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 0)) << "the flag is off";

    w.isRunRandomly = true;
    std::vector<std::string> stoodOn;
    for (int i = 0; i < 5 * 60; ++i) {
        frames(1);
        const std::string at = pointUnder(mover);
        if (!at.empty() && (stoodOn.empty() || stoodOn.back() != at)) stoodOn.push_back(at);
    }
    EXPECT_EQ(stoodOn, (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_FALSE(w.isRunRandomly);
    EXPECT_EQ(w.currentWayPoint, 0);
    const Vector3 at = mover.transform().position();
    advance(2);
    EXPECT_EQ(mover.transform().position(), at);
}

}  // namespace
}  // namespace vt::test
