// The menu pages' buttons (ButtonCanvasEvents): what each one opens and
// when, the click, the `_isLS` hand-off and the store's back button, and the
// buttons that hand over to the scheduler or the mail.

#include <nlohmann/json.hpp>

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/LoadCurrentLevel.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/GamesService.h"
#include "promo/AdManager.h"
#include "promo/ServicesGlue.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Over stand-in pages that hold nothing but the buttons' component, a camera
// and the page cover, so every page the buttons lead to is there.
class ButtonsTest : public GameTest {
protected:
    ButtonsTest() : GameTest({.assetsDir = testData("scenes_nav")}) {}

    // The two frames let the opened page run before a button is pressed on it.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine().loadSceneNow(scene));
        frames(2);
    }
    // The result is a reference, so there is no null to hand back. The exception ends the test
    // with the name of the page that lacks the component.
    static ButtonCanvasEvents& buttons() {
        ButtonCanvasEvents* events = findObjectOfType<ButtonCanvasEvents>();
        if (!events) throw std::runtime_error("no ButtonCanvasEvents on " + SceneManager::activeSceneName());
        return *events;
    }
    // Looks the component up anew for each press, so no reference is kept across a scene load.
    static void press(const std::string& operation) { callOperation(buttons(), operation, nlohmann::json::array()); }
    static float coverAlpha() {
        GameObject* cover = GameObject::find("BgFadeObj/Cover");
        return cover ? cover->getComponent<Image>()->color.a : -1.f;
    }
    // Counts the click sounds among the logged audio events. The count adds up over a test, so
    // callers compare it with a value taken just before the press.
    int clicks() const {
        int n = 0;
        for (const Event& e : events("audio.play")) n += e.data["clip"] == "buttonSound" ? 1 : 0;
        return n;
    }
};

// Each row follows one press through time: click and flag at once, the old page still active under
// the cover at 0.25 s, the new scene at 0.35 s, and for "Loading" the scene it hands over to.
TEST_F(ButtonsTest, ButtonsOpenTheirPagesAfterTheClick) {
    struct Case {
        const char* scene;
        const char* operation;
        int playedTutorial;
        bool isLSBefore;
        const char* expected;   // the scene 0.3 s after the press ("Loading" then hands over)
        const char* handOff;    // Loading's hand-off afterwards, or null when not set
        bool isLSAfter;
        const char* returnsTo;  // currentSceneLoaded afterwards, or null when not changed
    };
    // LoadPlay depends on playedTutorial: 1 opens the level selection, 0 goes through "Loading" to
    // "TutorialHelp1", and both set `_isLS`. LoadBack leaves the flag alone, so the Settings row
    // that starts with true ends with true. From the level selection AllBackButtons leaves it
    // false, from the gun shop it sets it.
    const std::vector<Case> cases = {
        {"Menu", "LoadPlay", 1, false, "LevelSelection", nullptr, true, nullptr},
        {"Menu", "LoadPlay", 0, false, "Loading", "TutorialHelp1", true, nullptr},
        {"Settings", "LoadMenu", 0, false, "Menu", nullptr, false, nullptr},
        {"Settings", "LoadBack", 0, true, "Menu", nullptr, true, nullptr},
        {"Store", "LoadBack", 0, false, "Menu", nullptr, false, nullptr},
        {"Menu", "LoadSettings", 0, false, "Settings", nullptr, false, nullptr},
        {"Menu", "LoadStore", 0, false, "Store", nullptr, false, "Menu"},
        {"Settings", "LoadStore", 0, false, "Store", nullptr, false, "Settings"},
        {"LevelSelection", "AllBackButtons", 0, false, "Menu", nullptr, false, nullptr},
        {"GunSelection", "AllBackButtons", 0, false, "LevelSelection", nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.operation + " playedTutorial " + std::to_string(c.playedTutorial));
        restart();
        keys::playedTutorial.set(c.playedTutorial);
        keys::soundKey.set(0);
        ButtonCanvasEvents::_isLS = c.isLSBefore;
        // Static, so it is emptied for each row; otherwise a hand-off left by an earlier row could
        // pass for this one's.
        Loading::nextlevel.clear();
        open(c.scene);
        // Set after the page has opened, so that a later change can only come from the press
        // onwards. LoadStore on Settings must turn "Menu" into "Settings", the page to return to.
        MainMenu::currentSceneLoaded = "Menu";
        advance(0.6);  // the cover has faded in
        // Taken after the fade-in wait, so that sounds from opening the page are not counted as
        // the press.
        const int clicksBefore = clicks();
        press(c.operation);
        EXPECT_EQ(clicks() - clicksBefore, 1) << "the click sound";
        EXPECT_EQ(ButtonCanvasEvents::_isLS, c.isLSAfter);
        advance(0.25);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene) << "not before 0.3 s";
        EXPECT_GT(coverAlpha(), 0.5f) << "the cover fades out first";
        // 0.25 s and 0.1 s make 0.35 s, past the 0.3 s delay; the extra frame lets the load take
        // effect.
        advance(0.1);
        frame();
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected);
        if (c.handOff) {
            EXPECT_EQ(Loading::nextlevel, c.handOff);
        }
        // A null returnsTo means the press must leave the value set above untouched.
        EXPECT_EQ(MainMenu::currentSceneLoaded, c.returnsTo ? c.returnsTo : "Menu");
        // "Loading" is only a stop on the way: within another half second it must have opened the
        // scene named in nextlevel.
        if (std::string(c.expected) == "Loading") {
            advance(0.5);
            EXPECT_EQ(SceneManager::activeSceneName(), c.handOff);
        }
    }
}

TEST_F(ButtonsTest, ButtonsLeaveNothingPendingOnPagesTheyDoNotServe) {
    struct Case {
        const char* scene;
        const char* operation;
    };
    // LoadBack and AllBackButtons each serve certain pages only. On these they must start neither
    // a load nor a fade, since a cover closed with no scene to follow would leave the page hidden.
    for (const Case c : {Case{"Menu", "LoadBack"}, Case{"Menu", "AllBackButtons"}, Case{"GunSelection", "LoadBack"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.operation);
        open(c.scene);
        advance(0.6);
        press(c.operation);
        // Longer than the 0.3 s delay, so a load started by mistake would show in the scene name.
        advance(1);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        EXPECT_LT(coverAlpha(), 0.1f) << "the cover does not close over a page that stays";
    }
}

TEST_F(ButtonsTest, ButtonsStoreBackFollowsIsLSAndNeedsAChosenLevelForTheGunShop) {
    struct Case {
        bool isLS;
        int selectedLevel;
        const char* expected;
    };
    // The chosen level matters only when `_isLS` is false: level 3 then leads to the gun shop,
    // while 0, no level chosen, falls back to the level selection. With `_isLS` true both levels
    // give the level selection.
    for (const Case c : {Case{true, 3, "LevelSelection"}, Case{false, 3, "GunSelection"}, Case{false, 0, "LevelSelection"},
                         Case{true, 0, "LevelSelection"}}) {
        SCOPED_TRACE(std::string(c.isLS ? "_isLS" : "not _isLS") + ", level " + std::to_string(c.selectedLevel));
        open("Store");
        // Both statics are set after the store has opened, so the press sees exactly these values
        // whatever opening the page did.
        ButtonCanvasEvents::_isLS = c.isLS;
        LevelSelection::selectedLevel = c.selectedLevel;
        const int clicksBefore = clicks();
        press("Store_Back");
        frame();
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected) << "at once, without a delay";
        EXPECT_EQ(clicks(), clicksBefore) << "and without a click";
    }
}

TEST_F(ButtonsTest, ButtonsHandTheSchedulersPagesAndTheMailOver) {
    GamesService::open({});  // signed out, nothing stored
    // The scheduler and its services component are made before the menu opens, because the menu is
    // expected to sign in as it starts. They must outlive that scene load, as the presses below
    // still need them.
    GameObject& scheduler = make("AdManager");
    scheduler.addComponent<AdManager>();
    scheduler.addComponent<PlayServicesHandler>();
    open("Menu");
    press("MoreGames");
    const auto opened = events("url.open");
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the address begins
    // with the prefix.
    EXPECT_EQ(opened[0].data["url"].get<std::string>().rfind("market://", 0), 0u);
    EXPECT_EQ(events("games.signIn").size(), 1u) << "the menu signs in";
    press("LeaderBoard");
    EXPECT_EQ(events("games.showLeaderboard").size(), 1u);
    // The leaderboard is closed first, so the achievements do not have to open while it is still
    // showing.
    GamesService::closeShowing();
    press("Achievements");
    EXPECT_EQ(events("games.showAchievements").size(), 1u);
    GamesService::closeShowing();
    press("FeedBack");  // the mail itself is the menu's; the button reaches it
    advance(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << "none of them leaves the page";
}

// No scheduler is made here, so each of the three presses must add one log line and open no
// address.
TEST_F(ButtonsTest, ButtonsOfTheSchedulerWithoutOneLogAndStay) {
    open("Menu");
    for (const char* operation : {"MoreGames", "LeaderBoard", "Achievements"}) press(operation);
    EXPECT_EQ(logCount("no ad scheduler is running"), 3);
    EXPECT_TRUE(events("url.open").empty());
}

// The level button is the one that sends the store's back button to the gun shop.
class ButtonsShippedPagesTest : public GameTest {};

TEST_F(ButtonsShippedPagesTest, ButtonsALevelButtonClearsIsLS) {
    // Level 2 has to be unlocked for its button to lead on to the gun shop.
    keys::unlockLevels.set(3);
    keys::rewardClaimed.set(1);
    ButtonCanvasEvents::_isLS = true;
    ASSERT_TRUE(engine().loadSceneNow("LevelSelection"));
    frames(2);
    GameObject* level2 = GameObject::find("PageCanvas/Content/Grid/Level2");
    ASSERT_NE(level2, nullptr);
    level2->getComponentInChildren<LoadCurrentLevel>()->LoadLevel();
    // The flag starts as true and must be false as soon as LoadLevel returns, before the 0.4 s in
    // which the gun shop loads.
    EXPECT_FALSE(ButtonCanvasEvents::_isLS);
    advance(0.4);
    EXPECT_EQ(SceneManager::activeSceneName(), "GunSelection");
}

}  // namespace
}  // namespace vt::test
