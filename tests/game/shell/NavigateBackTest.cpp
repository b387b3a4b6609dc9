// The back key on the menu pages: one press acts on one thing (an open
// pop-up first, else the page), the store and the settings go back without
// looping, and the level scenes keep the back key to themselves.

#include <functional>

#include <nlohmann/json.hpp>

#include "game/level/QuitIngame.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/LoadCurrentLevel.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "game/progress/pages/TutorialCompleteClaim.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/ExitPopHandler.h"
#include "game/shell/MainMenu.h"
#include "game/shell/NavigateBack.h"
#include "game/shell/QuitPage.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// What the back key tests share: the one NavigateBack of the run, made
// before any page as the first scene makes it, and a press of the key.
class NavigateBackFixture : public GameTest {
protected:
    using GameTest::GameTest;
    // Tests here change settings such as network_available, which would otherwise carry over into
    // the next test.
    ~NavigateBackFixture() override { Settings::clear(); }

    // Call this once before opening a page. The object is not made again afterwards, so it has to
    // live through the scene changes that follow.
    void startRun() {
        make("NavigateBack").addComponent<NavigateBack>();
        frame();
    }
    // A failed load returns from this helper only, so a caller that depends on the page has to
    // check for it.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine().loadSceneNow(scene));
        frames(2);
    }
    // Down in one frame, up in the next: the page it leads to has started.
    void pressBack() {
        Input::injectKey("back", true);
        frame();
        // Without the release the key would stay down, and a test that presses twice in a row
        // would not make a second press.
        Input::injectKey("back", false);
        frame();
    }
    // Runs a button's operation by name, without a click, so it works even where a pop-up covers
    // the button. The page must have a ButtonCanvasEvents.
    void call(const char* operation) {
        ButtonCanvasEvents* events = findObjectOfType<ButtonCanvasEvents>();
        ASSERT_NE(events, nullptr) << SceneManager::activeSceneName();
        callOperation(*events, operation, nlohmann::json::array());
    }
};

// ---- the shipped pages ------------------------------------------------------------------

class NavigateBackPagesTest : public NavigateBackFixture {
protected:
    // Looked up anew each time, because opening a page again replaces the object and an old
    // pointer would dangle.
    static GameObject* refillPopUp() { return detail::findLive("RefillEnergyPopUp", false); }
    // A page without the pop-up counts as closed.
    static bool refillOpen() { return refillPopUp() && refillPopUp()->activeSelf(); }
};

// Each row is a run of its own: open the scene, prepare it with `before`, press once, then compare
// the active scene and run `check`.
TEST_F(NavigateBackPagesTest, NavigateBackOnEveryPage) {
    struct Case {
        const char* what;
        const char* scene;
        // May itself open the page again or leave it, so the press can land on another scene than
        // `scene`.
        std::function<void()> before;  // on the open page
        const char* expected;                               // the scene after one press
        std::function<void()> check;                        // after that press
    };
    // Returns the step instead of running it, because the table is built before any page is open.
    // The operation is captured by value, as the parameter is gone by the time the step runs.
    const auto refill = [this](const char* operation) {
        return [this, operation] {
            call(operation);
            ASSERT_TRUE(refillOpen());
            ASSERT_TRUE(RefillEnergyPopUp::refillPopUpIsShowing);
        };
    };
    const auto nothing = [] {};
    const auto noCheck = [] {};
    // The pop-up has both an object and a static flag, and closing it must change the two
    // together.
    const auto refillClosed = [] {
        EXPECT_FALSE(refillOpen());
        EXPECT_FALSE(RefillEnergyPopUp::refillPopUpIsShowing);
    };
    const std::vector<Case> cases = {
        {"level selection", "LevelSelection", nothing, "Menu", noCheck},
        {"level selection, refill open", "LevelSelection", refill("LoadEnergyBarInLevelSelection"), "LevelSelection",
         [&] {
             refillClosed();
             // No money yet shows that the press was not also taken as a claim.
             EXPECT_EQ(keys::totalMoney.get(), 0);
         }},
        {"level selection, claim pop-up showing", "LevelSelection",
         [this] {
             // The loop has marked the reward as claimed and opened the page already, so the mark
             // is taken back and the page opened again; the pop-up has come in after 1.2 s.
             keys::rewardClaimed.set(0);
             open("LevelSelection");
             advance(1.2);
             ASSERT_TRUE(TutorialCompleteClaim::claimPopUpIshowing);
         },
         "LevelSelection",
         [] {
             // The press claims the reward: the mark is set, 500 is paid and the pop-up's flag
             // falls.
             EXPECT_EQ(keys::rewardClaimed.get(), 1);
             EXPECT_EQ(keys::totalMoney.get(), 500);
             EXPECT_FALSE(TutorialCompleteClaim::claimPopUpIshowing);
         }},
        {"level selection, refill open over the claim pop-up", "LevelSelection",
         [this, refill] {
             keys::rewardClaimed.set(0);
             open("LevelSelection");
             advance(1.2);
             // The first pair of parentheses builds the step, the second runs it at once, on top
             // of the claim pop-up.
             refill("LoadEnergyBarInLevelSelection")();
         },
         "LevelSelection",
         [&] {
             refillClosed();
             // The claim pop-up underneath must still be waiting, unclaimed and unpaid.
             EXPECT_TRUE(TutorialCompleteClaim::claimPopUpIshowing) << "one press closes one thing";
             EXPECT_EQ(keys::rewardClaimed.get(), 0);
             EXPECT_EQ(keys::totalMoney.get(), 0);
         }},
        {"gun shop", "GunSelection", nothing, "LevelSelection", noCheck},
        {"gun shop, refill open", "GunSelection", refill("LoadEnergyBarInGunSelection"), "GunSelection", refillClosed},
        {"gun shop left to from a claim pop-up that showed", "LevelSelection",
         [this] {
             keys::rewardClaimed.set(0);
             open("LevelSelection");
             advance(1.2);
             ASSERT_TRUE(TutorialCompleteClaim::claimPopUpIshowing);
             GameObject* level1 = GameObject::find("PageCanvas/Content/Grid/Level1");
             ASSERT_NE(level1, nullptr);
             // Choosing a level leads to the gun shop, which is open within the 0.4 s below.
             level1->getComponentInChildren<LoadCurrentLevel>()->LoadLevel();
             advance(0.4);
             ASSERT_EQ(SceneManager::activeSceneName(), "GunSelection");
             // If the flag outlived its page, the press in the gun shop could be taken for a claim
             // instead of going back.
             EXPECT_FALSE(TutorialCompleteClaim::claimPopUpIshowing) << "the pop-up went with its page";
         },
         "LevelSelection",
         [] {
             EXPECT_EQ(keys::rewardClaimed.get(), 0) << "nothing is claimed through a page that is gone";
             EXPECT_EQ(keys::totalMoney.get(), 0);
         }},
        {"store back to the gun shop", "Store", [] { MainMenu::currentSceneLoaded = "GunSelection"; },
         "GunSelection", noCheck},
        {"store back to the level selection", "Store",
         [] { MainMenu::currentSceneLoaded = "LevelSelection"; }, "LevelSelection", noCheck},
        {"store with no page to go back to", "Store", [] { MainMenu::currentSceneLoaded = ""; },
         "Menu", noCheck},
        {"completion page", "LevelCompleted", nothing, "LevelSelection", noCheck},
        {"failure page", "LevelFailed", nothing, "LevelSelection", noCheck},
        {"a level keeps the back key", "Level1", nothing, "Level1",
         [] {
             QuitIngame* quit = findObjectOfType<QuitIngame>();
             ASSERT_NE(quit, nullptr);
             EXPECT_TRUE(quit->quitIsShowing) << "the level's own quit page took the press";
             // No scene change may be waiting either; the active scene alone would not show a load
             // that is still to come.
             EXPECT_FALSE(SceneManager::pendingScene().has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start values are written after the restart and before the first page, so no page sees
        // what the row before left behind.
        restart();
        Prefs::deleteAll();
        // By default the reward counts as claimed, which keeps its pop-up out of the rows that do
        // not ask for it.
        keys::rewardClaimed.set(1);
        keys::energyAssignKey.set(1);
        keys::NoOfEnergies.set(10);
        LevelSelection::selectedLevel = 1;
        startRun();
        open(c.scene);
        advance(0.2);
        c.before();
        // A failed ASSERT inside open or a lambda leaves only that function, so the test has to
        // stop here itself; the remaining rows are then not run.
        if (HasFatalFailure()) return;
        pressBack();
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected);
        c.check();
    }
}

// Three presses undo three layers in order: the refill pop-up closes with the money still at 0,
// the claim pays 500, and then the page leaves for the menu. The 500 at the end shows that the
// claim is not paid twice.
TEST_F(NavigateBackPagesTest, NavigateBackClosesThePopUpsOneByOneAndThenLeaves) {
    keys::rewardClaimed.set(0);
    startRun();
    open("LevelSelection");
    advance(1.2);
    call("LoadEnergyBarInLevelSelection");
    pressBack();
    EXPECT_FALSE(refillOpen());
    EXPECT_EQ(keys::totalMoney.get(), 0);
    pressBack();
    EXPECT_EQ(keys::totalMoney.get(), 500) << "the second press claims";
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSelection");
    pressBack();
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(keys::totalMoney.get(), 500);
}

// ---- the menu, the settings and the store (stand-in pages) ----------------------------------

class NavigateBackMenuTest : public NavigateBackFixture {
protected:
    // The run is started in the constructor, so these tests can open a page straight away.
    NavigateBackMenuTest() : NavigateBackFixture({.assetsDir = testData("scenes_nav")}) { startRun(); }

    static QuitPage& quitPage() {
        QuitPage* page = findObjectOfType<QuitPage>();
        // Throwing names the scene that lacks the page, where a null pointer would just crash the
        // test.
        if (!page) throw std::runtime_error("no quit page on " + SceneManager::activeSceneName());
        return *page;
    }
    static ExitPopHandler& exitPopUp() {
        // The handle is static and follows the open page, so it must be checked at each use.
        if (!ExitPopHandler::instance) throw std::runtime_error("no exit pop-up");
        return *ExitPopHandler::instance;
    }
    // Leaves with a button, as the player would: the page opens 0.3 s later.
    void press(const char* operation) {
        call(operation);
        advance(0.35);
        frame();
    }
};

TEST_F(NavigateBackMenuTest, NavigateBackTogglesTheQuitPageOnTheMenu) {
    // The scene name occurs in both spellings, and the back key must treat them alike.
    for (const char* scene : {"Menu", "menu"}) {
        SCOPED_TRACE(scene);
        open(scene);
        EXPECT_FALSE(quitPage().quitIsShowing);
        pressBack();
        EXPECT_TRUE(quitPage().quitIsShowing);
        EXPECT_EQ(quitPage().quitPage->transform().localScale(), Vector3::one());
        pressBack();
        EXPECT_FALSE(quitPage().quitIsShowing);
        EXPECT_EQ(quitPage().quitPage->transform().localScale(), Vector3::zero());
        EXPECT_EQ(SceneManager::activeSceneName(), scene);
    }
}

TEST_F(NavigateBackMenuTest, NavigateBackClosesAnOpenExitPopUpAndLeavesTheQuitPageAlone) {
    open("Menu");
    exitPopUp().Open();
    pressBack();
    EXPECT_FALSE(exitPopUp().isNativeExtiOpened);
    EXPECT_FALSE(exitPopUp().ExitInNoNet->activeSelf());
    EXPECT_FALSE(quitPage().quitIsShowing) << "one press, one handler";
    // With the pop-up gone, the second press reaches the quit page and must not open the pop-up
    // again.
    pressBack();
    EXPECT_TRUE(quitPage().quitIsShowing);
    EXPECT_FALSE(exitPopUp().isNativeExtiOpened);
}

TEST_F(NavigateBackMenuTest, NavigateBackNeverLoopsBetweenTheStoreAndTheSettings) {
    open("Menu");
    EXPECT_EQ(MainMenu::currentSceneLoaded, "Menu");
    press("LoadSettings");
    ASSERT_EQ(SceneManager::activeSceneName(), "Settings");
    press("LoadStore");
    ASSERT_EQ(SceneManager::activeSceneName(), "Store");
    // The store remembers the page it was opened from. Back therefore leads to the settings, and
    // from there it must go to the menu: following the remembered "Settings" would keep the player
    // on that page.
    EXPECT_EQ(MainMenu::currentSceneLoaded, "Settings");
    pressBack();
    EXPECT_EQ(SceneManager::activeSceneName(), "Settings");
    pressBack();
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
}

TEST_F(NavigateBackMenuTest, NavigateBackFromTheSettings) {
    struct Case {
        const char* currentSceneLoaded;
        const char* expected;
    };
    for (const Case c : {Case{"Menu", "Menu"}, Case{"", "Menu"}, Case{"Settings", "Menu"}}) {
        SCOPED_TRACE(c.currentSceneLoaded);
        open("Settings");
        // Set after the page has started, so that nothing done at its start can replace the value.
        // The third case names the page itself and must still lead to the menu.
        MainMenu::currentSceneLoaded = c.currentSceneLoaded;
        pressBack();
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected);
    }
}

TEST_F(NavigateBackMenuTest, NavigateBackDoesNothingOnTheLoadingAndTutorialScenes) {
    for (const char* scene : {"TutorialHelp1", "Start"}) {
        SCOPED_TRACE(scene);
        open(scene);
        pressBack();
        EXPECT_EQ(SceneManager::activeSceneName(), scene);
    }
}

TEST_F(NavigateBackMenuTest, NavigateBackServesTheWholeRunFromOneObject) {
    open("Menu");
    // The handler made at the start of the run has to survive this scene change as well.
    open("Settings");
    ASSERT_TRUE(NavigateBack::instance);
    EXPECT_EQ(findObjectsOfType<NavigateBack>().size(), 1u);
    // A second handler must remove itself within the next frames, or one press would be acted on
    // twice.
    make("Another").addComponent<NavigateBack>();  // the first scene opened again
    frames(2);
    EXPECT_EQ(findObjectsOfType<NavigateBack>().size(), 1u);
    MainMenu::currentSceneLoaded = "Menu";
    pressBack();
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << "one press, one load";
}

// The exit pop-up's own rule for the back key, whoever hands it the press.
TEST_F(NavigateBackMenuTest, NavigateBackExitPopUpRule) {
    struct Case {
        bool online;
        bool openBefore;
        const char* exitLink;
        bool openAfter;
        // True if the press is passed to the web view, which is seen only through a line in the
        // log.
        bool handedToWebView;
    };
    // An open pop-up closes, even online with a link. A closed one stays closed when the press
    // goes to the web view, which here takes being online and having the link; the same link
    // offline opens the pop-up instead.
    const std::vector<Case> cases = {
        {false, false, "", true, false},   {false, true, "", false, false},
        {false, false, "https://x.example/exit", true, false},  // offline the web view shows nothing
        {true, true, "https://x.example/exit", false, false},   {true, false, "https://x.example/exit", false, true},
        {true, false, "", true, false},
    };
    // Made before the menu opens and used after it, so this object has to outlive the scene
    // change.
    AdManager& ads = make("AdManager").addComponent<AdManager>();
    open("Menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.openBefore ? ", open" : ", closed") + ", link '" +
                     c.exitLink + "'");
        Settings::set("network_available", c.online);
        ads.ExitLink = c.exitLink;
        // Puts the pop-up into the state the row asks for, whatever the row before left.
        if (c.openBefore) exitPopUp().Open();
        else exitPopUp().NoClick();
        // The log keeps the lines of earlier rows, so only the difference counts.
        const int handed = logCount("exit page for the web view");
        exitPopUp().BackKeyPressed();
        EXPECT_EQ(exitPopUp().isNativeExtiOpened, c.openAfter);
        EXPECT_EQ(exitPopUp().ExitInNoNet->activeSelf(), c.openAfter);
        EXPECT_EQ(logCount("exit page for the web view") - handed, c.handedToWebView ? 1 : 0);
    }
}

}  // namespace
}  // namespace vt::test
