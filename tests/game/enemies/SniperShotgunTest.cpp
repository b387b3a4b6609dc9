// Snipers and shotgunners: firing loops that start with their area, whatever
// the alert, and go on through hits; the "animCount" steps; the shotgunner's
// run; the ground probe.

#include "SoldierTestSupport.h"
#include "platform/physics/BoxCollider.h"

namespace vt::test {
namespace {

using SniperShotgunTest = SoldierTest;


// Soldiers wait switched off in their area's group until the route reaches it.
GameObject& inArea(GameObject& area, const std::string& prefab) {
    // The soldier becomes a child of its area, so an inactive area keeps it still and its firing
    // loop begins only when the area is switched on.
    return instantiate(PrefabRef::load(prefab), {0, 0.8f, 0}, Quaternion::identity(), &area.transform());
}

TEST_F(SniperShotgunTest, ASniperHurtsOneAndAHalfSecondsAfterItsAreaSwitchesOnWithoutAnyAlert) {
    GameObject& area = make("Area2");
    area.setActive(false);
    inArea(area, "EnemySniper");
    GameManager::PlayerHurtValueForEnemies = 4;
    EXPECT_TRUE(recordHurts(5).empty()) << "its area is still off";
    area.setActive(true);
    // Times count from the start of this recording, so 1.5 is measured from the switch-on and not
    // from the five silent seconds before it.
    const auto hurts = recordHurts(37);
    EXPECT_FALSE(GameManager::sendAlert);
    // Each cycle lasts 17.5 s with hurts at 1.5 and 9.5, so the second gives 19.0 and 27.0 and the
    // third opens with 36.5, just inside the 37 s window.
    expectTimes(timesOf(hurts), {1.5, 9.5, 19.0, 27.0, 36.5}, 3 * kFrame);
}

TEST_F(SniperShotgunTest, ASniperCycleIsSeventeenAndAHalfSecondsWithTwoHurtsAtTheLevelsValue) {
    GameManager::PlayerHurtValueForEnemies = 3;
    place("EnemySniper");
    // Two cycles take 35 s and the fifth hurt is due only at 36.5, so this window holds exactly
    // four.
    const auto hurts = recordHurts(35.5);
    expectTimes(timesOf(hurts), {1.5, 9.5, 19.0, 27.0}, 3 * kFrame);
    for (const Hurt& h : hurts) EXPECT_EQ(h.amount, 3);
}

TEST_F(SniperShotgunTest, ASniperHitInTheBodyLosesHitPointsButKeepsItsRhythm) {
    GameObject& s = place("EnemySniper");
    holdGun(2);
    const auto hurts = recordHurts(19.5, [&](double t) {
        // Half a frame of tolerance picks the one frame nearest each time, giving a single shot
        // before the first hurt and another between the first and the second.
        if (std::abs(t - 1.0) < kFrame / 2 || std::abs(t - 5.0) < kFrame / 2) shoot(*s.getComponent<Hit_Body>());
    });
    EXPECT_EQ(damageOf(s).hp, 4);
    // A cycle restarted by the hit at 5.0 would lose the hurt at 9.5, so the unchanged times show
    // that hits leave the loop alone.
    expectTimes(timesOf(hurts), {1.5, 9.5, 19.0}, 3 * kFrame);
}

TEST_F(SniperShotgunTest, AShotgunnerHurtsThirtyTimesByFiveInItsFirstMinute) {
    GameManager::PlayerHurtValueForEnemies = 7;  // not what a shotgun costs
    place("EnemyShotgunner");
    const auto hurts = recordHurts(60);
    ASSERT_EQ(hurts.size(), 30u);
    std::vector<double> expected;
    // Seven full cycles of 8.1 s give 28 hurts. The eighth starts at 56.7 and adds 56.8 and 57.8,
    // while its 62.8 falls past the minute, which makes 30.
    for (int cycle = 0; cycle < 8; ++cycle)
        for (const double at : {0.1, 1.1, 6.1, 7.1})
            if (cycle * 8.1 + at < 60) expected.push_back(cycle * 8.1 + at);
    expectTimes(timesOf(hurts), expected, 3 * kFrame);
    for (const Hurt& h : hurts) EXPECT_EQ(h.amount, 5);
}

TEST_F(SniperShotgunTest, TheAnimCountFollowsEachKindsTable) {
    struct Step {
        double at;
        int animCount;
    };
    struct Case {
        const char* prefab;
        std::vector<Step> steps;
    };
    // The same number means a different pose for each kind: 2 is idle for the sniper but reload
    // for the shotgunner. The sampling times avoid the moments of change, as 1.6 does after the
    // sniper's shot at 1.5.
    const Case cases[] = {
        {"EnemySniper", {{1.0, 2}, {1.6, 0}, {2.6, 1}, {4.6, 2}, {9.6, 0}, {10.6, 1}, {12.6, 2}}},
        {"EnemyShotgunner", {{0.05, 3}, {0.2, 0}, {1.2, 0}, {2.2, 2}, {4.2, 3}, {6.2, 0}, {7.2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        GameObject& s = instantiate(PrefabRef::load(c.prefab), {0, 0.8f, 0}, Quaternion::identity());
        const double from = Time::time();
        for (const Step& step : c.steps) {
            // Advancing by what is left until an absolute time keeps the rounding to whole frames
            // from adding up over the steps.
            advance(from + step.at - Time::time());
            EXPECT_EQ(animatorOf(s).getInteger("animCount"), step.animCount) << "at " << step.at;
        }
        destroy(s);
        frames(1);
    }
}

TEST_F(SniperShotgunTest, ARunningShotgunnerReachesItsSpotStaysThereAndFiresThroughout) {
    GameObject& spot = make("Spot");
    spot.transform().setPosition({0, 0.8f, 6});
    spot.transform().setEulerAngles({0, 45, 0});
    GameObject& s = instantiate(PrefabRef::load("EnemyShotgunner"), {0, 0.8f, 0}, Quaternion::identity());
    EnemyShotGun& g = *s.getComponent<EnemyShotGun>();
    g.isRunning = true;
    g.target = spot.transform();
    g.speed = 2;
    // One whole cycle, so all four hurts must land although the soldier spends part of it running.
    const auto hurts = recordHurts(8.1);
    EXPECT_EQ(hurts.size(), 4u);
    EXPECT_LT(Vector3::distance(s.transform().position(), spot.transform().position()), 1e-4f);
    EXPECT_NEAR(Quaternion::angle(s.transform().rotation(), spot.transform().rotation()), 0, 0.5f);
    advance(3);
    EXPECT_LT(Vector3::distance(s.transform().position(), spot.transform().position()), 1e-4f);
}

TEST_F(SniperShotgunTest, BothKindsProbeForGroundBelowTheirCapsule) {
    for (const char* prefab : {"EnemySniper", "EnemyShotgunner"}) {
        SCOPED_TRACE(prefab);
        GameObject& s = place(prefab, {0, 0.8f, 0});
        auto grounded = [&] {
            if (auto* sn = s.getComponent<EnemySniper>()) return sn->isGrounded;
            return s.getComponent<EnemyShotGun>()->isGrounded;
        };
        frames(1);
        EXPECT_FALSE(grounded()) << "nothing below";
        // The probe reaches DistanceToGround + 0.1 below the capsule's centre.
        GameObject& ledge = make("Ledge");
        // The ledge is 0.1 thick and centred at 0.65, so its top lies at 0.7, a tenth below the
        // soldier's origin.
        ledge.addComponent<BoxCollider>().size = Vector3(2, 0.1f, 2);
        ledge.transform().setPosition({0, 0.8f - 0.15f, 0});
        frames(1);
        EXPECT_TRUE(grounded());
        destroy(ledge);
        destroy(s);
        frames(1);
    }
}

}  // namespace
}  // namespace vt::test
