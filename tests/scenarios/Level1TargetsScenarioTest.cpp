// "Level1"'s targets in play: the soldiers, explosive boxes, props and board
// of the first area come alive when the route reaches it, and a box blown up
// beside a soldier kills it and throws its neighbour box.

#include "ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// SetUp takes the level past its intro and on to the first area, so each test finds that area's
// objects live. The tests then read the targets' fields, set off one box through its own
// BlastObject, or fire a real shot with the aim and fire commands. Both fighting tests expect
// exactly one kill in the GameManager's counters.
class Level1Targets : public Scenario {
protected:
    void SetUp() override {
        playLevel(1);
        // Polls for up to 40 x 0.5 = 20 seconds, because the button has to be showing before it
        // can be clicked.
        for (int i = 0; i < 40 && !active("IntroCanvas/LevelIntroObjects/ContinueButton"); ++i) advance(0.5);
        ok({{"cmd", "click"}, {"path", "IntroCanvas/LevelIntroObjects/ContinueButton"}});
        ok({{"cmd", "until"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "currentArea"}, {"atLeast", 1}, {"timeout", 60}});
        advance(1);  // the area's targets take their gun rows
    }
    json position(const std::string& path) { return ok({{"cmd", "find"}, {"path", path}})["objects"][0]["position"]; }
};

TEST_F(Level1Targets, TheFirstAreasTargetsAreReadyWhenTheRouteArrives) {
    for (const char* soldier : {"Areas/Area1/A1Soldier1", "Areas/Area1/A1Soldier2", "Areas/Area1/A1Soldier3"}) {
        SCOPED_TRACE(soldier);
        EXPECT_EQ(get(soldier, "DamageManager", "hp"), 10);
        // Only the sign matters here: with a zero in either field a body hit would take no health
        // or leave the bar as it was.
        EXPECT_GT(get(soldier, "Hit_Body", "healthDecreaseFactor").get<int>(), 0);
        EXPECT_GT(get(soldier, "Hit_Body", "healthBarDecreaseValue").get<double>(), 0);
        // The head is an object of its own and needs this link to pass a hit on to its soldier;
        // the reference reads back as the soldier's path.
        EXPECT_EQ(get(std::string(soldier) + "/Head", "Hit_Head", "RootObject"), soldier);
    }
    for (const char* box : {"Areas/Area1/RdxBox1", "Areas/Area1/RdxBox2"}) {
        EXPECT_EQ(get(box, "Hit_Rdx", "isAlive"), true);
        EXPECT_EQ(get(box, "BoxCollider", "size"), json({1, 1, 1}));
    }
    EXPECT_TRUE(active("Areas/Area1/Barrel1"));
    EXPECT_TRUE(active("Areas/Area1/Board1"));
    EXPECT_TRUE(active("rdxBlast"));
}

TEST_F(Level1Targets, ABoxBlownUpBesideASoldierKillsItAndThrowsTheBoxNextToIt) {
    // Taken before the blast, as the throw is measured against it.
    const json before = position("Areas/Area1/RdxBox2");
    ok({{"cmd", "call"}, {"path", "Areas/Area1/RdxBox1"}, {"component", "Hit_Rdx"}, {"operation", "BlastObject"}, {"args", json::array()}});
    advance(0.5);
    EXPECT_FALSE(active("Areas/Area1/A1Soldier2"));
    EXPECT_TRUE(active("Areas/Area1/A1Soldier1"));
    EXPECT_TRUE(active("Areas/Area1/A1Soldier3"));
    const json s = statics("GameManager");
    EXPECT_EQ(s["EnemyCount"], 1);
    EXPECT_EQ(s["enemiesKilled"], 1);
    EXPECT_EQ(s["levelReward"], 100);
    // The neighbour box is pushed but not set off: it stays alive and unblasted, and a single
    // heavy blast is logged.
    EXPECT_EQ(get("Areas/Area1/RdxBox2", "Hit_Rdx", "isAlive"), true);
    EXPECT_EQ(get("Areas/Area1/RdxBox2", "Hit_Rdx", "objectBlasted"), false);
    const json after = position("Areas/Area1/RdxBox2");
    double moved = 0;
    // Sums the squared shifts for a straight-line distance: 0.6 and 0.8 on two axes give 0.36 +
    // 0.64 = 1, whose root 1 passes the 0.5 limit.
    for (int i = 0; i < 3; ++i) moved += std::pow(after[i].get<double>() - before[i].get<double>(), 2);
    EXPECT_GT(std::sqrt(moved), 0.5) << before << " -> " << after;
    EXPECT_EQ(logCount(" heavy blasted"), 1);
}

TEST_F(Level1Targets, AShotAtASoldiersHeadKillsItWithTheHeadShotBonus) {
    const json head = position("Areas/Area1/A1Soldier2/Head");
    const json aimed = ok({{"cmd", "aim"}, {"x", head[0]}, {"y", head[1]}, {"z", head[2]}});
    // Stops the test here if the turret did not get onto the head, since the kill checks below
    // would then say nothing about head shots.
    ASSERT_EQ(aimed["reached"], true) << aimed.dump();
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
    ok({{"cmd", "frames"}, {"n", 3}});
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
    advance(1);
    EXPECT_FALSE(active("Areas/Area1/A1Soldier2"));
    const json s = statics("GameManager");
    EXPECT_EQ(s["headShot"], 1);
    EXPECT_EQ(s["enemiesKilled"], 1);
    // A head shot pays 250, against the 100 for the soldier killed by the box.
    EXPECT_EQ(s["levelReward"], 250);
}

}  // namespace
}  // namespace vt::test
