// The coin store's rewarded video, and the back buttons of the store, the
// gun shop and the level selection with the `_isLS` hand-off.

#include <nlohmann/json.hpp>

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Store.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Settings is reached through static calls, so what a test sets there outlives the fixture. The
// destructor clears it, or the next test would start with this one's video outcome and fill.
class StoreTest : public GameTest {
protected:
    ~StoreTest() override { Settings::clear(); }

    // A failed ASSERT_TRUE returns from this helper only: the test is marked failed but its body
    // carries on with whatever scene was active.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine().loadSceneNow(scene));
        frame();
    }


    // A missing text comes back as a readable placeholder, so the failed comparison prints the
    // cause instead of dereferencing null.
    static std::string balanceShown() {
        GameObject* amount = GameObject::find("PageCanvas/TopBar/Balance/Amount");
        return amount ? amount->getComponent<Text>()->text : "(no balance text)";
    }

    // Without a cover the result is -1, below every real alpha: it fails the "> 0.5" checks and
    // counts as uncovered in the "< 0.1" ones.
    static float coverAlpha() {
        GameObject* cover = GameObject::find("BgFadeObj/Cover");
        return cover ? cover->getComponent<Image>()->color.a : -1.f;
    }
};

// Each row starts again from 250 coins, so "completed" must end at 350 and "skipped" and "failed"
// at 250. The exact comparison catches a reward paid twice as well as one not paid.
TEST_F(StoreTest, TheVideoPaysAHundredCoinsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* outcome;
        bool leavePage;  // the page goes while the video still runs
        int paid;
    };
    for (const Case c : {Case{"completed", false, 100}, Case{"skipped", false, 0}, Case{"failed", false, 0},
                         Case{"completed", true, 100}}) {
        SCOPED_TRACE(std::string(c.outcome) + (c.leavePage ? ", page left" : ""));
        restart();
        // The one-second length ties in with the frame counts below: the video must still be
        // running after the first 30 frames and be over after the 60 that follow.
        Settings::set("ads.videonetwork", {{"fill", true}, {"latency_s", 0}, {"outcome", c.outcome}, {"length_s", 1}});
        GameObject& ads = make("AdManager");
        AdManager& scheduler = ads.addComponent<AdManager>();
        ads.addComponent<AllAdsHandler>();
        scheduler.RotationVideoAdsList = {3};  // the video network's turn
        scheduler.SetInitialAdIndex(false);
        // Stored before the page opens, so that the first balance text already reads 250.
        keys::totalMoney.set(250);
        open("Store");
        EXPECT_EQ(balanceShown(), "250");

        tapButton("PageCanvas/Offer/WatchVideoButton");
        EXPECT_EQ(events("ads.videonetwork.show").size(), 1u);
        frames(30);  // real time: the game is paused under the video
        EXPECT_EQ(keys::totalMoney.get(), 250) << "nothing is paid before the video ends";
        // Leaving mid-video shows that the payment does not hang on the store page: its scene is
        // gone when the video ends, and the 100 coins must still arrive.
        if (c.leavePage) {
            // The ad covers the page, so the page goes by a scene change rather than its back button.
            SceneManager::loadScene("LevelSelection");
            frames(2);
            EXPECT_EQ(SceneManager::activeSceneName(), "LevelSelection");
        }
        frames(60);
        EXPECT_EQ(keys::totalMoney.get(), 250 + c.paid);
        // Once the page has been left there is no store balance text to read, so only the stored
        // coins are compared.
        if (!c.leavePage) {
            EXPECT_EQ(balanceShown(), std::to_string(250 + c.paid)) << "the balance shows the reward";
        }
    }
}

TEST_F(StoreTest, WithoutAReadyVideoTheButtonPaysNothing) {
    Settings::set("ads.videonetwork", {{"fill", false}});
    make("AdManager").addComponent<AdManager>();
    open("Store");
    tapButton("PageCanvas/Offer/WatchVideoButton");
    // Ten seconds give a late reward time to turn up before the balance is checked.
    advance(10);
    EXPECT_EQ(keys::totalMoney.get(), 0);
    EXPECT_EQ(events("toast").size(), 1u) << "the scheduler tells the player no video is ready";
}

TEST_F(StoreTest, BackButtonsFollowTheSceneAndIsLS) {
    struct Case {
        const char* scene;
        const char* button;  // path of the button pressed, or empty for a ButtonCanvasEvents made here
        const char* operation;
        bool isLSBefore;
        const char* expected;
        bool delayed;  // a click, the cover fading, and 0.3 s before the load
        bool isLSAfter;
    };
    // The rows link up: AddCoinsButton leaves the gun shop with `_isLS` false, and the store's
    // back button with `_isLS` false returns to the gun shop. With `_isLS` true it goes to the
    // level selection instead.
    const std::vector<Case> cases = {
        {"Store", "PageCanvas/TopBar/BackButton", "", true, "LevelSelection", false, true},
        {"Store", "PageCanvas/TopBar/BackButton", "", false, "GunSelection", false, false},
        {"GunSelection", "PageCanvas/TopBar/BackButton", "", false, "LevelSelection", true, true},
        {"GunSelection", "PageCanvas/TopBar/AddCoinsButton", "", false, "Store", true, false},
        {"LevelSelection", "", "AllBackButtons", false, "Menu", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button + c.operation + (c.isLSBefore ? " _isLS" : ""));
        restart();
        // The flag is static and belongs to no page, so each row sets it before its scene opens.
        ButtonCanvasEvents::_isLS = c.isLSBefore;
        LevelSelection::selectedLevel = 3;  // chosen, so the gun shop has a level to start
        open(c.scene);
        // An empty path has the terminating zero as its first character, which sends the row to
        // the else branch.
        if (*c.button) {
            tapButton(c.button);
        } else {
            ButtonCanvasEvents& events = make("Events").addComponent<ButtonCanvasEvents>();
            frame();
            callOperation(events, c.operation, nlohmann::json::array());
            frame();
        }
        // Checked before any time is advanced: a delayed button must set the flag at the press,
        // not when the next scene loads.
        EXPECT_EQ(ButtonCanvasEvents::_isLS, c.isLSAfter);
        if (c.delayed) {
            EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
            advance(0.2);
            EXPECT_EQ(SceneManager::activeSceneName(), c.scene) << "not before 0.3 s";
            if (std::string(c.scene) != "LevelSelection") {
                EXPECT_GT(coverAlpha(), 0.5f) << "the cover fades out first";
            }
            // Brings the wait to 0.35 s, just past the 0.3 s delay.
            advance(0.15);
        }
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected);
    }
}

TEST_F(StoreTest, AllBackButtonsElsewhereStaysOnThePage) {
    open("Store");
    ButtonCanvasEvents& events = make("Events").addComponent<ButtonCanvasEvents>();
    frame();
    events.AllBackButtons();
    // A full second is well past the 0.3 s delay, so a load wrongly left pending would have
    // happened by now.
    advance(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Store");
    EXPECT_FALSE(ButtonCanvasEvents::_isLS);
    EXPECT_LT(coverAlpha(), 0.1f) << "the page is not covered with nowhere to go";
    EXPECT_EQ(logCount("AllBackButtons in 'Store'"), 1);
}

}  // namespace
}  // namespace vt::test
