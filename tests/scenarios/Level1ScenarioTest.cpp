// "Level1" played headless through the driver: the intro, the route from
// area to area as kills meet each target, the completion with its stored
// progress, the defeat, and the pause and quit pages.

#include "ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Each test starts from SetUp with the level just opened and its intro still up, so it calls
// continueIntro itself before it flies, fights or clicks on the HUD. Results are read back from
// component fields with get, from the GameManager's running counters with statics, and from stored
// progress with prefInt. Delayed events are checked from both sides, once just before they are due
// and once just after.
class Level1Scenario : public Scenario {
protected:
    void SetUp() override { playLevel(1); }

    // The gunner's pose is an integer parameter of its Animator, read by calling getInteger
    // through the driver. The tests expect 25 or 26 after a win and 27 after a defeat.
    int playerCount() {
        return ok({{"cmd", "call"}, {"path", "Helicopter/Turret/Gunner"}, {"component", "Animator"}, {"operation", "getInteger"},
                   {"args", {"playerCount"}}})["returned"].get<int>();
    }
};

TEST_F(Level1Scenario, IntroThenTheFlightToTheFirstArea) {
    EXPECT_EQ(scene(), "Level1");
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_FALSE(active("HUD"));
    continueIntro();
    // The texts are read after the intro has closed: get still reaches fields on objects that are
    // switched off.
    EXPECT_EQ(get("IntroCanvas/LevelIntroObjects/title", "Text", "text"), "CRIME CITY:");
    EXPECT_EQ(get("IntroCanvas/LevelIntroObjects/introText", "Text", "text"), "Eliminate all the enemies hiding in the city.");
    EXPECT_FALSE(active("IntroCanvas/LevelIntroObjects"));
    EXPECT_TRUE(active("HUD"));
    EXPECT_EQ(get("Helicopter/Turret", "RotationController", "enabled"), true);

    EXPECT_FALSE(active("Areas/Area1"));
    reachArea(1);
    EXPECT_TRUE(active("Areas/Area1"));
    EXPECT_FALSE(active("Areas/Area2"));
    // Arriving is not enough to alert the soldiers.
    EXPECT_EQ(statics("GameManager")["sendAlert"], false);
    // Held at the firing position: the route is off and the glide ends there.
    advance(6);
    EXPECT_EQ(get("Helicopter", "HelicopterManager", "enabled"), false);
    const json at = ok({{"cmd", "find"}, {"path", "Helicopter"}})["objects"][0]["position"];
    const json fire = ok({{"cmd", "find"}, {"path", "Route/Area1Fire"}})["objects"][0]["position"];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i].get<double>(), fire[i].get<double>(), 0.05);
    EXPECT_EQ(get("GameManager", "GameManager", "currentArea"), 1);
}

TEST_F(Level1Scenario, KillsMeetEachTargetAndTheLastAreaWinsTheLevel) {
    // Starting from 6 stored energies, the one a win adds shows as 7 below.
    ok({{"cmd", "prefs.set"}, {"key", "NoOfEnergies"}, {"type", "int"}, {"value", 6}});
    continueIntro();
    const json targets = get("GameManager", "GameManager", "allTargetsList");
    ASSERT_EQ(targets.size(), 3u);
    int kills = 0, coins = 0;
    for (int area = 1; area <= 3; ++area) {
        SCOPED_TRACE(area);
        reachArea(area);
        // kill returns the coins it earned, so both sums run on over all the areas and are
        // compared with the level's totals at the end.
        for (int k = 0; k < targets[area - 1].get<int>(); ++k, ++kills) coins += kill(area);
        // This count is back at zero once an area's target is met, while enemiesKilled keeps
        // growing through the level.
        EXPECT_EQ(statics("GameManager")["EnemyCount"], 0);
        if (area < 3) {
            // The route goes on one second after the target is met.
            EXPECT_EQ(get("Helicopter", "HelicopterManager", "enabled"), false);
            advance(1.05);
            EXPECT_EQ(get("Helicopter", "HelicopterManager", "enabled"), true);
        }
    }
    const json s = statics("GameManager");
    EXPECT_EQ(s["isLevelComplete"], true);
    EXPECT_EQ(s["enemiesKilled"], kills);
    EXPECT_EQ(s["levelReward"], coins);
    EXPECT_EQ(prefInt("NoOfEnergies"), 7);
    // The next level is unlocked at the win itself, before the completion page opens.
    EXPECT_EQ(prefInt("unlockLevels"), 2);
    EXPECT_FALSE(active("HUD"));
    advance(3.1);  // the victory camera shot
    EXPECT_EQ(get("Helicopter/FanTop", "ObjectRotateTo", "enabled"), true);
    EXPECT_TRUE(active("Helicopter/Interior"));
    // The victory pose is picked at random, so the expected number follows from the pick: 1 gives
    // 25, anything else 26.
    const int pose = get("GameManager", "GameManager", "winRandomAnim");
    EXPECT_EQ(playerCount(), pose == 1 ? 25 : 26);
    // 3.1 + 1.8 = 4.9 seconds since the win, just short of the change of scene; the 0.2 after it
    // passes the five.
    advance(1.8);
    EXPECT_EQ(scene(), "Level1");
    advance(0.2);  // five seconds after the win: the completion page
    EXPECT_EQ(scene(), "LevelCompleted");
}

TEST_F(Level1Scenario, ZeroHealthLosesTheLevelAndOpensTheFailurePage) {
    continueIntro();
    reachArea(1);
    // A hit of 97 leaves the level running; the 5 after it makes 102 in all and loses it.
    ok({{"cmd", "call"}, {"path", "HUD"}, {"component", "HUD"}, {"operation", "HurtPlayer"}, {"args", {97}}});
    EXPECT_EQ(statics("GameManager")["isLevelFailed"], false);
    ok({{"cmd", "call"}, {"path", "HUD"}, {"component", "HUD"}, {"operation", "HurtPlayer"}, {"args", {5}}});
    EXPECT_EQ(statics("GameManager")["isLevelFailed"], true);
    EXPECT_FALSE(active("Areas/Area1"));
    EXPECT_EQ(playerCount(), 27);
    // More hits during the wait change nothing.
    ok({{"cmd", "call"}, {"path", "HUD"}, {"component", "HUD"}, {"operation", "HurtPlayer"}, {"args", {5}}});
    // The failure page is due about four seconds after the defeat: not yet at 3.9, open by 4.1.
    advance(3.9);
    EXPECT_EQ(scene(), "Level1");
    advance(0.2);
    EXPECT_EQ(scene(), "LevelFailed");
    EXPECT_EQ(prefInt("unlockLevels"), 0);
}

TEST_F(Level1Scenario, PauseAndQuitPagesFreezeTimeAndBothCanBeOpen) {
    continueIntro();
    ok({{"cmd", "click"}, {"path", "HUD/PauseButton"}});
    EXPECT_EQ(ok({{"cmd", "timescale"}})["timeScale"], 0.0);
    EXPECT_TRUE(active("PauseMenu/PausePage"));
    EXPECT_FALSE(active("HUD"));
    EXPECT_EQ(get("Helicopter/Turret", "RotationController", "enabled"), false);

    pressKey("back");  // the quit page opens over the pause page
    EXPECT_TRUE(active("QuitMenu/QuitPage"));
    EXPECT_EQ(ok({{"cmd", "timescale"}})["timeScale"], 0.0);
    pressKey("back");  // closing it resumes time though the pause page stays
    EXPECT_FALSE(active("QuitMenu/QuitPage"));
    EXPECT_TRUE(active("PauseMenu/PausePage"));
    EXPECT_EQ(ok({{"cmd", "timescale"}})["timeScale"], 1.0);

    // Time already runs again here, so what Resume still has to do is close the page and bring
    // back the HUD and the turret's control.
    ok({{"cmd", "click"}, {"path", "PauseMenu/PausePage/Resume"}});
    EXPECT_FALSE(active("PauseMenu/PausePage"));
    EXPECT_TRUE(active("HUD"));
    EXPECT_EQ(get("Helicopter/Turret", "RotationController", "enabled"), true);
}

TEST_F(Level1Scenario, RestartFromThePausePageReloadsTheLevelThroughLoading) {
    continueIntro();
    ok({{"cmd", "click"}, {"path", "HUD/PauseButton"}});
    ok({{"cmd", "click"}, {"path", "PauseMenu/PausePage/Restart"}});
    // Restart has to undo the zero time scale of the pause, or the reloaded level would start
    // frozen.
    EXPECT_EQ(ok({{"cmd", "timescale"}})["timeScale"], 1.0);
    EXPECT_EQ(statics("Loading")["nextlevel"], "Level1");
    EXPECT_EQ(scene(), "Loading");
    // Waits up to 50 x 0.1 = 5 seconds and stops as soon as the level is back, so the checks below
    // see it at its start, before the route moves on.
    for (int i = 0; i < 50 && scene() != "Level1"; ++i) advance(0.1);
    EXPECT_EQ(scene(), "Level1");
    EXPECT_EQ(get("GameManager", "GameManager", "currentArea"), 0);
    EXPECT_FALSE(active("HUD"));
}

}  // namespace
}  // namespace vt::test
