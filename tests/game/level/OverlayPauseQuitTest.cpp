// The pause page and the back-key quit page: freezing and restoring time,
// the swipe aiming and the HUD, both pages at once, and leaving the level
// through the loading scene.

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/Pause.h"
#include "game/level/QuitIngame.h"
#include "game/shell/Loading.h"
#include "game/weapons/RotationController.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

#include <functional>

namespace vt::test {
namespace {

// Builds a level by hand, drives it through the pages' own methods or an injected back key, and
// reads the outcome from the clock, the page objects and the aiming component. SetUp loads a scene
// if startScene names one, then build wires everything up, waits out the start-up hiding and
// switches the HUD and the aiming on. A test therefore begins in running play with both pages
// hidden.
class OverlayPauseQuitTest : public GameTest {
protected:
    void SetUp() override {
        if (!startScene().empty()) {
            // A failed load leaves SetUp here, before build; the test framework then skips the
            // test body, so the null pointers below are not used.
            ASSERT_TRUE(engine().loadSceneNow(startScene()));
        }
        build();
    }
    // The scene the level objects are built in; none by default.
    virtual std::string startScene() const { return {}; }

    // The holders are inactive while their component is added and its fields are set, and are
    // activated last, so a component wakes with its references already in place.
    void build() {
        GameObject& helicopter = make("Helicopter");
        aiming_ = &make("Gunner", &helicopter).addComponent<RotationController>();
        aiming_->setEnabled(false);  // off through the intro

        GameObject& hudObject = make("Hud");
        blood_ = &make("Blood", &hudObject).addComponent<Image>();
        hudObject.setActive(false);
        hudObject.addComponent<HUD>().bloodSplatter = blood_;
        hud_ = &hudObject;

        GameObject& holder = make("GameManager");
        holder.setActive(false);
        auto& level = holder.addComponent<GameManager>();
        level.allTargetsList = {5};
        level.mainHelicopter = &helicopter;
        level._hud = &hudObject;
        holder.setActive(true);

        pausePage_ = &make("PausePage");
        GameObject& pauseHolder = make("Pause");
        pauseHolder.setActive(false);
        pause_ = &pauseHolder.addComponent<Pause>();
        pause_->pausePage = pausePage_;
        pauseHolder.setActive(true);

        quitPage_ = &make("QuitPage");
        GameObject& quitHolder = make("Quit");
        quitHolder.setActive(false);
        quit_ = &quitHolder.addComponent<QuitIngame>();
        quit_->quitPage = quitPage_;
        quitHolder.setActive(true);

        frames(1);
        advance(0.2);  // the quit page has hidden itself
        // Must be read before the aiming is switched on two lines down, or a start-up hide that
        // wrongly enabled it could no longer be told apart.
        aimingAfterStart_ = aiming_->enabled();
        hud_->setActive(true);  // play has begun
        aiming_->setEnabled(true);
    }

    // One frame with the key down and one with it up, so a second call counts as a new press
    // instead of a held key.
    void pressBack() {
        Input::injectKey("back", true);
        frames(1);
        Input::injectKey("back", false);
        frames(1);
    }

    RotationController* aiming_ = nullptr;
    bool aimingAfterStart_ = false;
    Image* blood_ = nullptr;
    GameObject* hud_ = nullptr;
    GameObject* pausePage_ = nullptr;
    Pause* pause_ = nullptr;
    GameObject* quitPage_ = nullptr;
    QuitIngame* quit_ = nullptr;
};

TEST_F(OverlayPauseQuitTest, BothPagesStartHiddenLeavingTheAimingAsTheIntroSetIt) {
    EXPECT_FALSE(pausePage_->activeSelf());
    EXPECT_FALSE(quitPage_->activeSelf());
    EXPECT_FALSE(quit_->quitIsShowing);
    EXPECT_FALSE(aimingAfterStart_) << "the start-up hide must not switch aiming on behind the intro";
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(OverlayPauseQuitTest, PausingFreezesAndClosingRestoresAndClearsTheBlood) {
    pause_->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(pausePage_->activeSelf());
    EXPECT_FALSE(hud_->activeSelf());
    EXPECT_FALSE(aiming_->enabled());
    const float frozenAt = Time::time();
    // Thirty frames are half a second at 60 a second; with the time scale at 0 the game clock must
    // not move at all.
    frames(30);
    EXPECT_EQ(Time::time(), frozenAt);

    blood_->setRenderAlpha(0.5f);  // a splatter left from a hit before the pause
    pause_->ClosePause();
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(pausePage_->activeSelf());
    EXPECT_TRUE(hud_->activeSelf());
    EXPECT_TRUE(aiming_->enabled());
    EXPECT_EQ(blood_->renderAlpha(), 0.f);
}

TEST_F(OverlayPauseQuitTest, TheBackKeyTogglesTheQuitPage) {
    pressBack();
    EXPECT_TRUE(quit_->quitIsShowing);
    EXPECT_TRUE(quitPage_->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(aiming_->enabled());
    // This press arrives while the time scale is 0, so it closes the page only if the key is read
    // on every frame, independent of game time.
    pressBack();
    EXPECT_FALSE(quit_->quitIsShowing);
    EXPECT_FALSE(quitPage_->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(aiming_->enabled());
}

// Freezes do not stack: pausing and the quit page both set the time scale to 0, and the single
// close below brings it to 1 with the pause page still open.
TEST_F(OverlayPauseQuitTest, ClosingTheQuitPageOverThePausePageResumesTime) {
    pause_->PauseGame();
    pressBack();  // the back key works while paused
    EXPECT_TRUE(quitPage_->activeSelf());
    EXPECT_TRUE(pausePage_->activeSelf());
    quit_->Navigate();
    EXPECT_FALSE(quitPage_->activeSelf());
    EXPECT_TRUE(pausePage_->activeSelf()) << "the pause page stays";
    EXPECT_EQ(Time::timeScale(), 1.f) << "though time runs again";
    EXPECT_TRUE(aiming_->enabled());
}

// Built inside a loaded scene, so that a restart has a scene name to reload.
class OverlayLeaveTest : public OverlayPauseQuitTest {
protected:
    std::string startScene() const override { return "Sample"; }
};

// No frame runs inside the loop, so the requested scene stays pending and the same pages serve all
// three cases.
TEST_F(OverlayLeaveTest, LeavingButtonsGoThroughTheLoadingSceneAtFullSpeed) {
    struct Case {
        const char* button;
        std::function<void()> press;
        std::string nextlevel;
    };
    const std::vector<Case> cases = {
        {"home", [this] { pause_->LoadHome(); }, "Menu"},
        {"restart", [this] { pause_->LoadLoadedLevel(); }, "Sample"},
        {"quit", [this] { quit_->QuitApp(); }, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared each time because home and quit both expect "Menu", and a name left by an
        // earlier case must not satisfy a later one.
        Loading::nextlevel.clear();
        // Brings the time scale to 0 again, so the 1 checked below has to come from the button.
        pause_->PauseGame();
        c.press();
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(Loading::nextlevel, c.nextlevel);
        EXPECT_EQ(SceneManager::pendingScene(), std::optional<std::string>("Loading"));
    }
    // One line over three cases: only the restart logs the level name, the one given by
    // startScene.
    EXPECT_EQ(logCount("l level name Sample"), 1);
}

}  // namespace
}  // namespace vt::test
