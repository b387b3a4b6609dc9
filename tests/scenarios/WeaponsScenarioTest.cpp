// The weapons in the shipped "Level1" through the driver: the HUD's fire
// button held and released by touch, the desktop "fire" button, and the
// weapon button swapping to the launcher.

#include "ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// The object that holds CurrentGunHandling; the guns are its children, so "/Gun0" or "/Gun5" is
// appended to reach one of them.
constexpr const char* kGuns = "Helicopter/Turret/AllPlayerGuns";

// Each test calls start() itself, because whether the launcher has been found must be stored
// before the level loads. Input then goes in as touches, keys or clicks, and the result is read
// back from the gun components and the HUD text.
class WeaponsScenario : public Scenario {
protected:
    void start(bool launcherFound) {
        // Levels 1 and 2 keep the weapon button off until the launcher has been found once.
        ok({{"cmd", "prefs.set"}, {"key", "onTimeLauncer"}, {"type", "int"}, {"value", launcherFound ? 1 : 0}});
        playLevel(1);
        // Confirms that the level has taken number 1 before the intro is polled for its continue
        // button.
        ok({{"cmd", "until"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "currentLevel"}, {"equals", 1}, {"timeout", 1}});
        for (int i = 0; i < 40 && !active("IntroCanvas/LevelIntroObjects/ContinueButton"); ++i) advance(0.5);
        ok({{"cmd", "click"}, {"path", "IntroCanvas/LevelIntroObjects/ContinueButton"}});
        advance(0.5);
    }
    bool shooting() { return get(kGuns, "CurrentGunHandling", "shooting").get<bool>(); }
    // Reads Gun0's clip whichever gun is selected, so it says nothing about the launcher's rounds.
    int clip() { return get(std::string(kGuns) + "/Gun0", "Gun", "Clip").get<int>(); }
    // Began and ended use the same finger number, so the second call releases what the first
    // pressed. The frame after each request lets the game act on it before the test reads any
    // state.
    void touch(const char* phase) {
        // The fire button's centre: 150 px in from the bottom-right corner of the 1280x800 screen.
        ok({{"cmd", "touch"}, {"finger", 1}, {"phase", phase}, {"x", 1130}, {"y", 150}});
        ok({{"cmd", "frames"}, {"n", 1}});
    }
};

TEST_F(WeaponsScenario, HoldingTheFireButtonFiresTheEquippedRifleUntilReleased) {
    start(false);
    ASSERT_TRUE(active("HUD"));
    EXPECT_EQ(get(kGuns, "CurrentGunHandling", "selectedGun"), 0);
    EXPECT_EQ(clip(), 30);
    EXPECT_EQ(get("HUD/BulletsText", "Text", "text"), "30/30");

    touch("began");
    EXPECT_TRUE(shooting());
    advance(1);
    EXPECT_LT(clip(), 30);
    // One second at 0.1 s a shot gives ten intervals, so at most 11 shots counting the one at the
    // start: 30 - 11 = 19.
    EXPECT_GE(clip(), 19) << "at most one shot per 0.1 s";
    touch("ended");
    EXPECT_FALSE(shooting());
    const int left = clip();
    // Half a second is time for about five more shots at that rate, so a trigger that stuck would
    // show in the clip.
    advance(0.5);
    EXPECT_EQ(clip(), left) << "released: no more shots";
    EXPECT_EQ(get("HUD/BulletsText", "Text", "text"), std::to_string(left) + "/30") << "the count after the last shot";
}

TEST_F(WeaponsScenario, TheDesktopFireButtonFiresToo) {
    start(false);
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
    advance(0.5);
    EXPECT_TRUE(shooting());
    EXPECT_LT(clip(), 30);
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
    ok({{"cmd", "frames"}, {"n", 2}});
    EXPECT_FALSE(shooting());
}

TEST_F(WeaponsScenario, TheWeaponButtonTakesTheLauncherOnceItHasBeenFound) {
    start(true);
    ok({{"cmd", "click"}, {"path", "HUD/GunChangeButton"}});
    EXPECT_EQ(get(kGuns, "CurrentGunHandling", "selectedGun"), 5);
    EXPECT_TRUE(active(std::string(kGuns) + "/Gun5"));
    EXPECT_FALSE(active(std::string(kGuns) + "/Gun0"));
    EXPECT_EQ(get("HUD/BulletsText", "Text", "text"), "3/3");
}

TEST_F(WeaponsScenario, OnTheFirstLevelTheWeaponButtonIsOffUntilTheLauncherIsFound) {
    start(false);
    // Uses ask() because the click is expected to be refused, which ok() would count as a failure.
    // The default of true makes an answer without an "ok" field fail the check as well.
    const json answer = ask({{"cmd", "click"}, {"path", "HUD/GunChangeButton"}});
    EXPECT_FALSE(answer.value("ok", true)) << answer.dump();
    EXPECT_EQ(get(kGuns, "CurrentGunHandling", "selectedGun"), 0);
}

TEST_F(WeaponsScenario, ARocketKillsASoldierItTouchesWhateverItsHitPoints) {
    start(true);
    ok({{"cmd", "until"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "currentArea"}, {"atLeast", 1}, {"timeout", 60}});
    advance(1);  // the area's targets take their gun rows
    ok({{"cmd", "click"}, {"path", "HUD/GunChangeButton"}});
    // Stops the test here if the swap did not happen, since a kill by the rifle would prove
    // nothing about rockets.
    ASSERT_EQ(get(kGuns, "CurrentGunHandling", "selectedGun"), 5);
    // The body, not the head: one launcher hit there takes only half the hit points.
    const char* soldier = "Areas/Area1/A1Soldier1";
    const json body = ok({{"cmd", "find"}, {"path", soldier}})["objects"][0]["position"];
    const json aimed = ok({{"cmd", "aim"}, {"x", body[0]}, {"y", body[1]}, {"z", body[2]}});
    // Firing before the turret has come round to the soldier would make a miss look like a damage
    // fault.
    ASSERT_EQ(aimed["reached"], true) << aimed.dump();
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
    // A short press of two frames; the two seconds after the release give the rocket time to fly
    // and the kill time to be counted.
    ok({{"cmd", "frames"}, {"n", 2}});
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
    advance(2);
    EXPECT_FALSE(active(soldier));
    const json s = statics("GameManager");
    EXPECT_EQ(s["enemiesKilled"], 1);
    // A head shot count of 0 shows that the kill came from the body hit that was aimed for.
    EXPECT_EQ(s["headShot"], 0);
}

TEST_F(WeaponsScenario, WhilePausedHoldingFireFiresNothing) {
    start(false);
    ok({{"cmd", "call"}, {"path", "PauseMenu"}, {"component", "Pause"}, {"operation", "PauseGame"}, {"args", json::array()}});
    ASSERT_EQ(ok({{"cmd", "scene"}})["timeScale"], 0.0);
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
    // Frames go on running at time scale 0, so the held button is polled 30 times; the full clip
    // and the absence of bullet clones show that none of them fired.
    ok({{"cmd", "frames"}, {"n", 30}});
    EXPECT_EQ(clip(), 30);
    EXPECT_TRUE(ok({{"cmd", "find"}, {"name", "AS_Bullet(Clone)"}})["objects"].empty());
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
    ok({{"cmd", "frames"}, {"n", 1}});
}

}  // namespace
}  // namespace vt::test
