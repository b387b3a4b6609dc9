// A player's way through the shell on a fresh install, offline: the first
// start opens the welcome page and, once it is accepted, the menu; Play leads to the first tutorial until the
// tutorials are done and to the level selection afterwards, and a level is
// started from the gun shop for 2 energy (or, with 1, the refill is offered
// and nothing loads). The back key serves every page from the one object the
// first scene made.

#include <chrono>

#include "ScenarioSupport.h"
#include "game/progress/DateTimeText.h"

namespace vt::test {
namespace {

using nlohmann::json;

class ShellScenario : public Scenario {
protected:
    ShellScenario() { Settings::set("network_available", false); }
    ~ShellScenario() override { Settings::clear(); }

    void waitForScene(const std::string& name, double timeout = 10) {
        for (double waited = 0; scene() != name && waited < timeout; waited += 0.1) advance(0.1);
        ASSERT_EQ(scene(), name);
        advance(0.3);
    }
    // The menu page's buttons, wherever the page keeps them.
    void press(const std::string& operation) {
        const json found = ok({{"cmd", "find"}, {"type", "ButtonCanvasEvents"}})["objects"];
        ASSERT_EQ(found.size(), 1u) << scene();
        ok({{"cmd", "call"}, {"path", found[0]["path"]}, {"component", "ButtonCanvasEvents"}, {"operation", operation},
            {"args", json::array()}});
    }
    void click(const std::string& path) { ok({{"cmd", "click"}, {"path", path}}); }
    // Records the scenes the run passes through from now on.
    std::vector<std::string> scenesUntil(const std::string& last, double timeout = 10) {
        std::vector<std::string> seen{scene()};
        for (double waited = 0; seen.back() != last && waited < timeout; waited += 1.0 / 60) {
            ok({{"cmd", "frames"}, {"n", 1}});
            if (scene() != seen.back()) seen.push_back(scene());
        }
        return seen;
    }
};

TEST_F(ShellScenario, ShellScenarioFromTheFirstStartToALevel) {
    // First start: the scheduler opens the welcome page over the first scene,
    // and the menu once it is accepted; one back key handler serves the run.
    EXPECT_EQ(scene(), "Start");
    advance(1);
    EXPECT_EQ(scene(), "Start");
    EXPECT_TRUE(active("AdManager/WelcomePage"));
    click("AdManager/WelcomePage/Panel/AcceptButton");
    waitForScene("Menu", 9);  // the fallback wait: no house ad can come
    EXPECT_FALSE(active("AdManager/WelcomePage"));
    const json navigators = ok({{"cmd", "find"}, {"type", "NavigateBack"}})["objects"];
    ASSERT_EQ(navigators.size(), 1u);
    EXPECT_EQ(navigators[0]["path"], "NavigateBack");
    EXPECT_EQ(statics("MainMenu")["currentSceneLoaded"], "Menu");

    // Play before the tutorials: through the loading scene to the first tutorial.
    press("LoadPlay");
    EXPECT_EQ(statics("ButtonCanvasEvents")["_isLS"], true);
    const auto toTutorial = scenesUntil("TutorialHelp1");
    EXPECT_EQ(toTutorial, (std::vector<std::string>{"Menu", "Loading", "TutorialHelp1"}));
    EXPECT_EQ(statics("Loading")["nextlevel"], "TutorialHelp1");

    // After the tutorials: straight to the level selection.
    ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
    ok({{"cmd", "load"}, {"scene", "Menu"}});
    press("LoadPlay");
    const auto toSelection = scenesUntil("LevelSelection");
    EXPECT_EQ(toSelection, (std::vector<std::string>{"Menu", "LevelSelection"}));
    advance(1.2);

    // The tutorial reward slides in; the back key claims it and leaves the page where it is.
    pressKey("back");
    EXPECT_EQ(prefInt("rewardClaimed"), 1);
    EXPECT_EQ(prefInt("totalMoney"), 500);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(prefInt("NoOfEnergies"), 10) << "the first energy display fills it";

    // Level 1, then PLAY on gun 0: 2 energy, the loading scene, the level.
    click("PageCanvas/Content/Grid/Level1/Face");
    waitForScene("GunSelection");
    EXPECT_EQ(statics("LevelSelection")["selectedLevel"], 1);
    EXPECT_EQ(statics("ButtonCanvasEvents")["_isLS"], false);
    click("PageCanvas/Strip/Content/Card0/EquipButton");
    EXPECT_EQ(prefInt("NoOfEnergies"), 8);
    const auto toLevel = scenesUntil("Level1");
    EXPECT_EQ(toLevel, (std::vector<std::string>{"GunSelection", "Loading", "Level1"}));
    EXPECT_EQ(prefInt("NoOfEnergies"), 8);

    // In the level the back key is the level's own: its quit page, no page change.
    advance(0.5);
    pressKey("back");
    EXPECT_EQ(scene(), "Level1");
    const json quit = ok({{"cmd", "find"}, {"type", "QuitIngame"}})["objects"];
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(get(quit[0]["path"], "QuitIngame", "quitIsShowing"), true);
    EXPECT_EQ(ok({{"cmd", "scene"}})["timeScale"], 0.0);
    ok({{"cmd", "call"}, {"path", quit[0]["path"]}, {"component", "QuitIngame"}, {"operation", "QuitApp"}, {"args", json::array()}});
    waitForScene("Menu");
}

TEST_F(ShellScenario, ShellScenarioWithOneEnergyTheRefillIsOfferedAndNothingLoads) {
    ok({{"cmd", "prefs.set"}, {"key", "IsGotWelcomeGift"}, {"type", "text"}, {"value", "true"}});  // a returning player
    waitForScene("Menu", 9);  // the fallback wait: no house ad can come
    ok({{"cmd", "prefs.set"}, {"key", "rewardClaimed"}, {"type", "int"}, {"value", 1}});
    ok({{"cmd", "prefs.set"}, {"key", "energyAssignKey"}, {"type", "int"}, {"value", 1}});
    ok({{"cmd", "prefs.set"}, {"key", "NoOfEnergies"}, {"type", "int"}, {"value", 1}});
    // The refill countdown is not due yet, so nothing tops the energy up meanwhile.
    const std::string notDue = formatDateTime(std::chrono::system_clock::now() + std::chrono::minutes(20));
    ok({{"cmd", "prefs.set"}, {"key", "CurrentLive"}, {"type", "text"}, {"value", notDue}});
    ok({{"cmd", "statics.set"}, {"class", "LevelSelection"}, {"field", "selectedLevel"}, {"value", 1}});
    ok({{"cmd", "load"}, {"scene", "GunSelection"}});
    advance(1.2);
    click("PageCanvas/Strip/Content/Card0/EquipButton");
    EXPECT_TRUE(active("RefillEnergyPopUp"));
    advance(1);
    EXPECT_EQ(scene(), "GunSelection");
    EXPECT_EQ(prefInt("NoOfEnergies"), 1);

    // The back key closes the pop-up first, then leaves the page.
    pressKey("back");
    EXPECT_FALSE(active("RefillEnergyPopUp"));
    EXPECT_EQ(scene(), "GunSelection");
    pressKey("back");
    EXPECT_EQ(scene(), "LevelSelection");
    pressKey("back");
    EXPECT_EQ(scene(), "Menu");
}

}  // namespace
}  // namespace vt::test
