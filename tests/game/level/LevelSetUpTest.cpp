// The set-up every level scene gets from its level number: the intro title,
// the intro text and the damage of one enemy shot.

#include <optional>
#include <string>

#include "game/level/GameManager.h"
#include "game/level/LevelSetUp.h"
#include "game/progress/pages/LevelSelection.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Pairs a selected level with the texts and the enemy damage its set-up must produce.
// LevelSetUpTest::setUp builds a fresh controller over placeholder texts for a level number, and
// the tests compare what it left there with the row.
struct Row {
    int level;
    const char* title;  // nullptr: the scene's own title stays
    const char* intro;
    float hurt;
};

// Written out from the design table, not from the code.
const Row kRows[] = {
    {1, "CRIME CITY:", "Eliminate all the enemies hiding in the city.", 1},
    {2, "Caribbean Sea:", "Kill the terrorist group at port area to complete the mission.", 1},
    {3, "LRA Group traced:", "You\u2019ll need a powerful weapon to eliminate them.", 3},
    {4, nullptr, "Eliminate enemies and complete the mission.", 5},
    {5, "Terror City:", "Shoot enemies and destroy their vehicles to end terror.", 4},
    {6, "Subway Mode:", "Weapon Transport Area:\nStop the train while shooting down all the enemies.", 2.5f},
    {7, "Indian Ocean:", "Stop the weapon export, kill all the enemies & get rewarded.", 3.5f},
    {8, "Subway Mode:", "Weapon Transport Area\nStop the train while shooting down all the enemies.", 1.9f},
    {9, "Indian Ocean:", "Stop the weapon export, kill all the enemies & get rewarded.", 3},
    {10, "Caribbean Sea:", "Kill the terrorist group at port area to complete the mission.", 3.5f},
    {11, "Crime City:", "Eliminate all the enemies hiding in the city.", 3.5f},
    {12, "Terror City:", "Shoot enemies and destroy their vehicles to end terror.", 3},
    {13, "Weapon Transport Area:", "Stop the train while shooting down all the enemies.", 2.5f},
    {14, "Indian Ocean:", "Stop the weapon export, kill all the enemies & get rewarded.", 3},
    {15, "Caribbean Sea:", "Kill the terrorist group at port area to complete the mission.", 3},
    {16, "Terror City:", "Shoot enemies and destroy their vehicles to end terror.", 3},
    {17, "Indian Ocean:", "Stop the weapon export, kill all the enemies & get rewarded.", 3},
    {18, "Subway Mode:", "Weapon Transport Area\nStop the train while shooting down all the enemies.", 3},
    {19, "Subway Mode:", "Weapon Transport Area\nStop the train while shooting down all the enemies.", 3},
    {20, "Indian Ocean:", "Stop the weapon export, kill all the enemies & get rewarded.", 3},
};

// The selected level and the hurt value are static, so they carry over from one setUp call to the
// next within a test, while the controller and its texts are new each time.
class LevelSetUpTest : public GameTest {
protected:
    // A level controller over a title and an intro text, set up as `level`.
    struct Level {
        // Plain pointers into the scene, which owns the objects; they are good only as long as the
        // level's root is not destroyed.
        GameManager* controller;
        Text* title;
        Text* intro;
    };
    // Selects the level before the controller is switched on, because the set-up takes its number
    // from there. No frame runs before the return and the callers check the texts at once, so the
    // set-up has to happen during the switch-on and not in a later frame.
    Level setUp(int level) {
        LevelSelection::selectedLevel = level;
        GameObject& root = make("Level" + std::to_string(level));
        Text& title = make("title", &root).addComponent<Text>();
        // A placeholder that no row uses, so a title left alone can be told from one written by
        // the set-up.
        title.text = "SCENE TITLE";
        Text& intro = make("introText", &root).addComponent<Text>();
        intro.text = "scene text";
        GameObject& holder = make("GameManager", &root);
        holder.setActive(false);  // fields first, then the set-up, as a scene does
        auto& gm = holder.addComponent<GameManager>();
        gm.allTargetsList = {1};
        gm.levelNameText = &title;
        gm.levelIntroText = &intro;
        holder.setActive(true);
        return {&gm, &title, &intro};
    }
};

TEST_F(LevelSetUpTest, EveryLevelGetsItsTitleIntroAndEnemyDamage) {
    // Earlier levels are not destroyed, so up to 20 controllers stand in the scene together. The
    // checks go through the returned pointers and so look at the newest one.
    for (const Row& row : kRows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const Level l = setUp(row.level);
        EXPECT_EQ(l.controller->currentLevel, row.level);
        // Level 4 is the one row with a null title, and there the placeholder must survive
        // although the intro is still replaced.
        EXPECT_EQ(l.title->text, row.title ? row.title : "SCENE TITLE");
        EXPECT_EQ(l.intro->text, row.intro);
        EXPECT_FLOAT_EQ(GameManager::PlayerHurtValueForEnemies, row.hurt);
    }
}

// Level 7 goes first to put 3.5 into the static hurt value, which a reset to 0 or to another
// level's damage would show up against. 0 and 21 lie just outside the numbered levels 1 to 20, and
// -3 stands for negative numbers.
TEST_F(LevelSetUpTest, OtherNumbersLeaveTheSceneTextsAndTheLastHurtValue) {
    setUp(7);
    for (int level : {0, 21, -3}) {
        SCOPED_TRACE(level);
        const Level l = setUp(level);
        EXPECT_EQ(l.title->text, "SCENE TITLE");
        EXPECT_EQ(l.intro->text, "scene text");
        EXPECT_FLOAT_EQ(GameManager::PlayerHurtValueForEnemies, 3.5f);
    }
}

// The texts are looked up by scene name and come back as an optional, so each result is asserted
// before it is read.
TEST_F(LevelSetUpTest, BothTutorialsHaveTheirTexts) {
    const auto one = tutorialTextsFor("TutorialHelp1");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->title, "Welcome Soldier:");
    // The adjacent literals join into one string, so the space after "mercy" at the end of the
    // first piece is part of the expected text.
    EXPECT_EQ(one->introText,
              "The city is taken over by LRA (Terrorist Group). \nYou are assigned for a special mission, show no mercy "
              "and Kill all.");
    EXPECT_EQ(one->introText2, "But before you start, let\u2019s check your skills and go through\nthe tutorials, which "
                               "may help you in the game.");
    const auto two = tutorialTextsFor("TutorialHelp2");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->title, "");
    EXPECT_EQ(two->introText, "Let\u2019s check your skills and go through the tutorials,\nwhich may help you in the game.");
    // The second tutorial has no second intro text at all, which differs from its title: that one
    // is present but empty.
    EXPECT_FALSE(two->introText2);
    // A numbered level's scene name is no tutorial and gives an empty optional.
    EXPECT_FALSE(tutorialTextsFor("Level1"));
}

TEST_F(LevelSetUpTest, ATutorialBeforeAnyLevelTakesNoHealthPerShot) {
    // Tutorial scenes come first on a fresh install; nothing has set a hurt value yet.
    LevelSelection::selectedLevel = 0;
    // Other tests leave their own damage in this static, so the check depends on the value being
    // back at 0 when the test begins.
    EXPECT_FLOAT_EQ(GameManager::PlayerHurtValueForEnemies, 0);
    // Level 0 has no row, so its set-up must leave the 0 untouched, just as it left 3.5 after
    // level 7.
    setUp(0);
    EXPECT_FLOAT_EQ(GameManager::PlayerHurtValueForEnemies, 0);
}

}  // namespace
}  // namespace vt::test
