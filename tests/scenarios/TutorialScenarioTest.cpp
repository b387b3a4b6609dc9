// "TutorialHelp1" headless through the driver: its texts, the two intro
// panels, the swipe help that switches aiming on, and a win that ends on the
// tutorial's own pop-up without unlocking a level.

#include "ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Each test starts in the tutorial scene: the explicit scene name makes playLevel skip its "Level"
// + n naming, while selectedLevel is still set to 0.
class TutorialScenario : public Scenario {
protected:
    void SetUp() override { playLevel(0, "TutorialHelp1"); }

    // Polls in half-second steps for at most 80 rounds, 40 s of game time. The click is sent even
    // when the wait runs out, so a button that never appears is reported by ok() and not by a
    // hang.
    void clickWhenShown(const std::string& path) {
        for (int i = 0; i < 80 && !active(path); ++i) advance(0.5);
        ok({{"cmd", "click"}, {"path", path}});
    }
};

TEST_F(TutorialScenario, PanelsSwipeHelpAndTheTutorialWin) {
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(get("IntroCanvas/LevelIntroObjects2/introText2", "Text", "text"),
              "But before you start, let\u2019s check your skills and go through\nthe tutorials, which may help you in the game.");
    EXPECT_EQ(get("Helicopter/Turret", "RotationController", "enabled"), false);

    clickWhenShown("IntroCanvas/LevelIntroObjects/ContinueButton");
    EXPECT_EQ(get("IntroCanvas/LevelIntroObjects/title", "Text", "text"), "Welcome Soldier:");
    EXPECT_TRUE(active("IntroCanvas/LevelIntroObjects2"));
    EXPECT_FALSE(active("HUD"));

    // The second panel's button brings up the HUD, but aiming stays off and the shoot and zoom
    // images stay disabled while the swipe help is showing.
    clickWhenShown("IntroCanvas/LevelIntroObjects2/ContinueButton2");
    EXPECT_TRUE(active("HUD"));
    EXPECT_EQ(get("HUD/ShootButton", "Image", "enabled"), false);
    EXPECT_EQ(get("HUD/ZoomButton", "Image", "enabled"), false);
    EXPECT_TRUE(active("HUD/SwipeHelp"));
    EXPECT_EQ(get("Helicopter/Turret", "RotationController", "enabled"), false);

    // The first touch on the left half of the screen switches aiming on.
    ok({{"cmd", "touch"}, {"finger", 1}, {"phase", "began"}, {"x", 200}, {"y", 400}});
    // The finger stays down for two frames, so the game sees the touch begin before the release is
    // sent.
    ok({{"cmd", "frames"}, {"n", 2}});
    ok({{"cmd", "touch"}, {"finger", 1}, {"phase", "ended"}, {"x", 200}, {"y", 400}});
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_FALSE(active("HUD/SwipeHelp"));
    EXPECT_EQ(get("Helicopter/Turret", "RotationController", "enabled"), true);

    // Written before the win, so that the check for 0 further down can only fail through something
    // the win itself wrote.
    ok({{"cmd", "prefs.set"}, {"key", "unlockLevels"}, {"type", "int"}, {"value", 0}});
    const json targets = get("GameManager", "GameManager", "allTargetsList");
    // Areas count from 1 and the target list from 0, so area 1 reads targets[0]. No enemy is
    // killed here: once the area is reached, EnemyCount is set straight to its target and
    // CheckTargets is called to judge it.
    for (size_t area = 1; area <= targets.size(); ++area) {
        ok({{"cmd", "until"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "currentArea"}, {"atLeast", area}, {"timeout", 60}});
        ok({{"cmd", "statics.set"}, {"class", "GameManager"}, {"field", "EnemyCount"}, {"value", targets[area - 1]}});
        ok({{"cmd", "call"}, {"path", "GameManager"}, {"component", "GameManager"}, {"operation", "CheckTargets"}, {"args", json::array()}});
    }
    EXPECT_EQ(statics("GameManager")["isLevelComplete"], true);
    EXPECT_EQ(prefInt("unlockLevels"), 0) << "a tutorial never unlocks a level";
    // Just past the five seconds after which a normal level would open its completion page; here
    // the scene must stay and show the pop-up.
    advance(5.1);
    EXPECT_EQ(scene(), "TutorialHelp1");
    EXPECT_TRUE(active("TutorialPopups/TutorialComplete1"));
    ok({{"cmd", "click"}, {"path", "TutorialPopups/TutorialComplete1/NextTutorial"}});
    EXPECT_EQ(statics("Loading")["nextlevel"], "TutorialHelp2");
}

// The page after a tutorial, as the second tutorial's pop-up opens it.
TEST_F(TutorialScenario, TheCompletionPageShowsItsStarsAndLeadsToTheLevelSelection) {
    ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
    ok({{"cmd", "load"}, {"scene", "TutorialLevelComplete"}});
    ok({{"cmd", "frames"}, {"n", 1}});
    // One frame in, the first star is still hidden; the stars are revealed over time, and all
    // three must be up 2.5 s later.
    EXPECT_FALSE(active("PageCanvas/Stars/Star1"));
    EXPECT_TRUE(active("PageCanvas/Tutorial2Text"));
    EXPECT_FALSE(active("PageCanvas/Tutorial1Text"));
    advance(2.5);
    for (const char* star : {"PageCanvas/Stars/Star1", "PageCanvas/Stars/Star2", "PageCanvas/Stars/Star3"}) EXPECT_TRUE(active(star)) << star;
    ok({{"cmd", "click"}, {"path", "PageCanvas/NextButton"}});
    advance(0.5);
    EXPECT_EQ(scene(), "LevelSelection");
}

}  // namespace
}  // namespace vt::test
