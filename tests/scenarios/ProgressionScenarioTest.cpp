// A player's way from a won level to the next one, through the pages as a
// player presses them: the completion page pays and shows its stars, Next
// opens the level selection with the next level open, the level button
// opens the gun shop, buying a gun equips it and starts the level through
// the energy check, and the level plays with that gun.

#include "ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

class ProgressionScenario : public Scenario {
protected:
    void click(const std::string& path) { ok({{"cmd", "click"}, {"path", path}}); }
    // Runs frames until the scene is open (loads through "Loading" take a
    // few), and a moment more, as a player sees a page before pressing on it.
    void waitForScene(const std::string& name, double timeout = 10) {
        for (double waited = 0; scene() != name && waited < timeout; waited += 0.1) advance(0.1);
        ASSERT_EQ(scene(), name);
        advance(0.2);
    }
    std::string prefText(const std::string& key) {
        return ok({{"cmd", "prefs.get"}, {"key", key}, {"type", "text"}})["value"].get<std::string>();
    }
    bool takesPresses(const std::string& image) { return get(image, "Image", "raycastTarget").get<bool>(); }
};

TEST_F(ProgressionScenario, FromAWonLevelThroughThePagesToTheNextLevelWithABoughtGun) {
    ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
    playLevel(1);
    continueIntro();
    clearEveryArea();
    const json counters = statics("GameManager");
    ASSERT_EQ(counters["isLevelComplete"], true);
    const int killCoins = counters["levelReward"];
    ASSERT_GT(killCoins, 0);

    // The completion page: level 1 pays its kill coins, once, and its stars.
    waitForScene("LevelCompleted");
    advance(3);  // the star reveal
    const int stars = get("PageCanvas", "LevelComplete", "starsAchieved");
    EXPECT_GE(stars, 1);
    EXPECT_EQ(prefInt("level1stars"), stars);
    int shownStars = 0;
    for (int i = 1; i <= 3; ++i) shownStars += active("PageCanvas/Frame/Stars/Star" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(shownStars, stars);
    EXPECT_EQ(prefInt("totalMoney"), killCoins);
    EXPECT_EQ(get("PageCanvas/Balance/Amount", "Text", "text"), std::to_string(killCoins));

    // Next: the level selection, with level 2 open and level 3 still locked.
    click("PageCanvas/Buttons/NextBtn/Face");
    waitForScene("LevelSelection");
    EXPECT_EQ(prefInt("totalMoney"), killCoins) << "leaving pays nothing more";
    EXPECT_EQ(prefInt("unlockLevels"), 2);
    EXPECT_TRUE(takesPresses("PageCanvas/Content/Grid/Level2/Face"));
    EXPECT_FALSE(takesPresses("PageCanvas/Content/Grid/Level3/Face"));
    EXPECT_TRUE(active("PageCanvas/Content/Grid/Level3/Face/LockOverlay"));
    EXPECT_EQ(prefInt("NoOfEnergies"), 10) << "the first energy display fills it";

    // The training reward slides in over the page; claiming it clears the way.
    advance(1.2);
    click("PageCanvas/ClaimPopUp/ClaimButton/Face");
    const int coins = killCoins + 500;
    EXPECT_EQ(prefInt("totalMoney"), coins);

    // Level 2 opens the gun shop.
    click("PageCanvas/Content/Grid/Level2/Face");
    waitForScene("GunSelection");
    EXPECT_EQ(statics("LevelSelection")["selectedLevel"], 2);
    EXPECT_EQ(get("PageCanvas/Strip/Content/Card1/EquipButton/Label", "Text", "text"), "BUY");

    // Buying gun 1 with what the two rewards paid equips it and starts level 2.
    const int price = get("PageCanvas", "GunSelection", "allCosts")[1];
    ASSERT_LE(price, coins) << "the first gun must be within reach after the first level";
    click("PageCanvas/Strip/Content/Card1/EquipButton");
    EXPECT_EQ(prefInt("totalMoney"), coins - price);
    EXPECT_EQ(prefText("UnlockedGuns"), "11000000");
    EXPECT_EQ(prefInt("currentGunSelected"), 1);
    EXPECT_EQ(prefInt("NoOfEnergies"), 8);
    EXPECT_EQ(get("PageCanvas/Strip/Content/Card1/EquipButton/Label", "Text", "text"), "PLAY");

    waitForScene("Level2");
    EXPECT_EQ(statics("Loading")["nextlevel"], "Level2");
    advance(0.5);
    EXPECT_EQ(get("Helicopter/Turret/AllPlayerGuns", "CurrentGunHandling", "selectedGun"), 1);
    EXPECT_EQ(get("Helicopter/Turret/AllPlayerGuns", "CurrentGunHandling", "defaultGun"), 1);
    EXPECT_EQ(prefInt("NoOfEnergies"), 8);
}

}  // namespace
}  // namespace vt::test
