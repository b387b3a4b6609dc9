/*
 * Runs the shipped menu page and checks its entry animation, the camera's pan, its report to the
 * ad scheduler, the wiring of its buttons and its two ways to quit. The page tests load the scene,
 * step frames and measure time from the menu's first frame. The app tests run the whole game and
 * talk to it in JSON commands. Quitting is followed to its end there: the driver stops serving,
 * the app is destroyed, and the preference file is opened again to find a value written just
 * before the click.
 */
#include "game/shell/MainMenu.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/ExitPopHandler.h"
#include "game/shell/QuitPage.h"
#include "platform/core/Camera.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"
#include "support/AppFixture.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// The shipped "Menu" scene, opened as the page it is (no first scene, so no
// ad scheduler unless a test starts from "Start").
class MenuPageTest : public GameTest {
protected:
    // Opens the menu and runs its first frame; the page's clock starts there.
    void openMenu() {
        // A failed ASSERT returns from this helper only; the calling test goes on, with start_
        // still at its old value.
        ASSERT_TRUE(engine_->loadSceneNow("Menu"));
        frame();
        start_ = Time::time();
    }
    // Runs to `seconds` after the menu's first frame.
    void runTo(double seconds) { advance(start_ + seconds - Time::time()); }
    // The entry test judges by this time and not by the one it asked for, since a run made of
    // whole frames may stop slightly beside it.
    double sinceStart() const { return Time::time() - start_; }

    // The object at a path from a scene root, active or not.
    static GameObject* findAny(const std::string& path) {
        // Only the first name is looked up among the scene roots, the rest below that root:
        // "PageCanvas/QuitPanel/Panel" becomes "PageCanvas" and "QuitPanel/Panel". Without a
        // slash, find gives npos and substr then takes the whole path.
        const size_t slash = path.find('/');
        GameObject* root = GameObject::find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    static GameObject& object(const std::string& path) {
        GameObject* g = findAny(path);
        EXPECT_NE(g, nullptr) << path;
        // A reference cannot be null, so a missing object has to end the test here; the test
        // framework reports the exception as a failure.
        if (!g) throw std::runtime_error("no object " + path);
        return *g;
    }
    // Needs the menu to be open, because the component is dereferenced without a check.
    QuitPage& quitPage() { return *object("PageCanvas").getComponent<QuitPage>(); }

    // Engine time of the menu's first frame, in seconds; openMenu sets it, and runTo and
    // sinceStart count from it.
    double start_ = 0;
};

// What a part of the menu shows while it comes in: how far it is from its
// place (0 in place, 1 where it starts).
struct MenuEntryPart {
    std::string path;
    // Chooses which property tells the distance: height, scale, rotation or alpha.
    enum Kind { Rises, Pops, Turns, FadesIn } kind;
    // Seconds from the menu's first frame until the part starts to move; `time` is how long the
    // move then takes.
    double delay;
    double time;
};

// The schedules overlap, so one sample meets parts in different states. At 0.65 s the play,
// settings and more-games buttons are all moving, the title is in place and the other parts still
// wait.
TEST_F(MenuPageTest, MenuEntryBringsEachPartInOnItsOwnSchedule) {
    const std::vector<MenuEntryPart> parts = {
        {"PageCanvas/Title", MenuEntryPart::Turns, 0.0, 0.4},
        {"PageCanvas/PlayBtn", MenuEntryPart::Rises, 0.4, 0.4},
        {"PageCanvas/SettingsBtn", MenuEntryPart::Rises, 0.5, 0.4},
        {"PageCanvas/MoreGamesBtn", MenuEntryPart::Rises, 0.6, 0.4},
        {"PageCanvas/AchievementsBtn", MenuEntryPart::Pops, 1.0, 0.4},
        {"PageCanvas/LeaderboardBtn", MenuEntryPart::Pops, 1.1, 0.4},
        {"PageCanvas/GPlus", MenuEntryPart::FadesIn, 1.5, 0.4},
    };
    openMenu();
    // How far from its place the part is now: 1 where it starts, 0 in place.
    auto away = [](const MenuEntryPart& part) -> std::vector<double> {
        GameObject& g = object(part.path);
        switch (part.kind) {
        case MenuEntryPart::Rises:
            // The buttons start 267 units below their place: a height of -267 gives 1, -133.5
            // gives 0.5 and 0 gives 0.
            return {g.transform().localPosition().y / -267.0};
        case MenuEntryPart::Pops:
            // Both axes are returned, so a part that grows in one direction only is noticed.
            return {1 - g.transform().localScale().x, 1 - g.transform().localScale().y};
        case MenuEntryPart::Turns:
            // A quarter turn counts as 1. The angle has no sign, so the direction of the turn is
            // not checked.
            return {Quaternion::angle(g.transform().localRotation(), Quaternion::identity()) / 90.0};
        case MenuEntryPart::FadesIn: {
            std::vector<double> out;  // the image and its text alike
            for (Graphic* graphic : g.getComponentsInChildren<Graphic>(true)) out.push_back(1 - graphic->color.a);
            EXPECT_EQ(out.size(), 2u) << "the social button is an image with one text";
            return out;
        }
        }
        return {};
    };

    for (const double t : {0.0, 0.2, 0.35, 0.5, 0.65, 0.9, 1.05, 1.2, 1.4, 1.6, 2.0, 2.5}) {
        // The sample at 0 uses the frame that openMenu has just run.
        if (t > 0) runTo(t);
        const double now = sinceStart();
        for (const MenuEntryPart& part : parts) {
            SCOPED_TRACE(part.path + " at " + std::to_string(now) + " s");
            for (const double a : away(part)) {
                // Nothing is checked for 0.02 s after the start of a move and for 0.02 s on both
                // sides of its end, where one frame more or less decides the state. For the play
                // button (delay 0.4, time 0.4) that means waiting before 0.4 s, moving between
                // 0.42 and 0.78 s, and in place after 0.82 s.
                if (now < part.delay) {
                    EXPECT_NEAR(a, 1, 1e-3) << "waits where it starts";
                } else if (now > part.delay + part.time + 0.02) {
                    EXPECT_NEAR(a, 0, 1e-3) << "in place";
                } else if (now > part.delay + 0.02 && now < part.delay + part.time - 0.02) {
                    // Only the two end values are ruled out, so an easing that overshoots, with a
                    // value below 0 or above 1, passes as well.
                    EXPECT_TRUE(std::abs(a) > 1e-3 && std::abs(a - 1) > 1e-3) << "on its way: " << a;
                }
            }
        }
    }
}

TEST_F(MenuPageTest, MenuCameraPansToItsFarPointAndBackWithoutEnd) {
    openMenu();
    GameObject* rig = GameObject::findWithTag("TweenCamera");
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    const float x0 = rig->transform().position().x;
    // The distance between camera and rig is taken before the pan; if it stays the same, the
    // camera moves along with the rig.
    const float cameraOffset = Camera::main()->transform().position().x - x0;
    // The fractions below mean something only if the rig starts short of the far point.
    ASSERT_LT(x0, 53.6f);
    const struct {
        double at;
        float fraction;  // of the way from the start to 53.6
    } cases[] = {{3.75, 0.25f}, {7.5, 0.5f}, {15, 1}, {22.5, 0.5f}, {30, 0}, {37.5, 0.5f}, {45, 1}};
    // One way takes 15 s and the round trip 30 s. So 22.5 s is halfway back (0.5), 30 s is the
    // start again (0), and 37.5 s and 45 s repeat the figures of 7.5 s and 15 s, which shows that
    // the pan begins anew.
    for (const auto& c : cases) {
        runTo(c.at);
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        const float x = rig->transform().position().x;
        EXPECT_NEAR(x, x0 + (53.6f - x0) * c.fraction, 0.15f) << "linear, there and back";
        EXPECT_NEAR(Camera::main()->transform().position().x - x, cameraOffset, 1e-3f) << "the view goes with it";
    }
}

TEST_F(MenuPageTest, MenuStartNamesItselfTheBackKeysReturnPage) {
    // Both statics outlive a scene, so they get values the menu has to replace; otherwise
    // leftovers from an earlier page could make the checks pass.
    MainMenu::currentSceneLoaded = "Settings";
    MainMenu::_instance.reset();
    openMenu();
    EXPECT_EQ(MainMenu::currentSceneLoaded, "Menu");
    ASSERT_TRUE(MainMenu::_instance);
    EXPECT_EQ(&MainMenu::_instance->gameObject(), &object("PageCanvas"));
    EXPECT_TRUE(ButtonCanvasEvents::mee) << "the page's buttons have their handler";
}

TEST_F(MenuPageTest, MenuReportsItselfToTheSchedulerOnlyWhenThereIsOne) {
    // The first half has no AdManager, and the menu must start without one; the second half goes
    // through "Start" to get one.
    openMenu();
    EXPECT_TRUE(events("ads.runActions").empty()) << "opened on its own, there is no scheduler to tell";

    Prefs::setString("IsGotWelcomeGift", "true");  // a returning player: no welcome page first
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    // The limit of 540 frames makes a menu that does not open fail at the next assertion instead
    // of looping forever.
    for (int i = 0; i < 9 * 60 && SceneManager::activeSceneName() != "Menu"; ++i) frame();  // the fallback wait
    ASSERT_EQ(SceneManager::activeSceneName(), "Menu");
    // One more frame lets the newly active menu start and send its report.
    frame();
    std::vector<Event> menuReports;
    // Other pages may report to the scheduler on the way here, so the menu's own reports are
    // picked out by name.
    for (const Event& e : events("ads.runActions"))
        if (e.data["pageName"] == "Menu") menuReports.push_back(e);
    ASSERT_EQ(menuReports.size(), 1u);
    EXPECT_EQ(menuReports[0].data["page"], 0);
    EXPECT_EQ(menuReports[0].data["level"], 0);
    EXPECT_EQ(menuReports[0].data["score"], 0);
}

// Operations are looked up only when a button is pressed, so a wrong target
// or component would go unseen until then.
TEST_F(MenuPageTest, MenuButtonsNameComponentsTheirTargetsHave) {
    openMenu();
    // The Button sits on the "Face" child and not on the object named after it, so the paths end
    // there.
    const struct {
        std::string path;
        std::string component;
        std::string operation;
    } expected[] = {
        {"PageCanvas/PlayBtn/Face", "ButtonCanvasEvents", "LoadPlay"},
        {"PageCanvas/SettingsBtn/Face", "ButtonCanvasEvents", "LoadSettings"},
        {"PageCanvas/StoreBtn/Face", "ButtonCanvasEvents", "LoadStore"},
        {"PageCanvas/MoreGamesBtn/Face", "ButtonCanvasEvents", "MoreGames"},
        {"PageCanvas/AchievementsBtn/Face", "ButtonCanvasEvents", "Achievements"},
        {"PageCanvas/LeaderboardBtn/Face", "ButtonCanvasEvents", "LeaderBoard"},
        {"PageCanvas/QuitPanel/Panel/YesBtn/Face", "QuitPage", "QuitApp"},
        {"PageCanvas/QuitPanel/Panel/NoBtn/Face", "QuitPage", "HidePage"},
        {"PageCanvas/ExitInNoNet/PopUp/YesBtn/Face", "ExitPopHandler", "YesClick"},
        {"PageCanvas/ExitInNoNet/PopUp/NoBtn/Face", "ExitPopHandler", "NoClick"},
        {"PageCanvas/PromoTile/Face", "Internaladvertisement", "Click"},
        {"PageCanvas/FollowPanel/FacebookBtn/Face", "SocialBtnsController", "FacebookBtnClick"},
        {"PageCanvas/FollowPanel/YoutubeBtn/Face", "SocialBtnsController", "YoutubeBtnClick"},
        {"PageCanvas/FollowPanel/TwitterBtn/Face", "SocialBtnsController", "TwitterBtnClick"},
        {"PageCanvas/FollowPanel/InstagramBtn/Face", "SocialBtnsController", "InstagramBtnClick"},
        {"PageCanvas/RateBtn/Face", "RateBtnHandler", "Click"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        GameObject* g = findAny(e.path);
        ASSERT_NE(g, nullptr);
        const Button* button = g->getComponent<Button>();
        ASSERT_NE(button, nullptr);
        // A second action on the same button would run two operations with one press.
        ASSERT_EQ(button->onClick.size(), 1u);
        const UiAction& action = button->onClick[0];
        ASSERT_TRUE(action.target);
        // Looks the component up by its name on the target, so a misspelt name or a wrong target
        // shows here without pressing anything.
        EXPECT_NE(action.target->getComponent(action.component), nullptr);
        EXPECT_EQ(action.component, e.component);
        EXPECT_EQ(action.operation, e.operation);
    }
}

TEST_F(MenuPageTest, QuitPageStartsHiddenAndTogglesAndItsNoClosesIt) {
    openMenu();
    GameObject& panel = object("PageCanvas/QuitPanel");
    QuitPage& quit = quitPage();
    // This panel is hidden by a scale of zero and not by being inactive, so the checks read its
    // scale.
    EXPECT_EQ(panel.transform().localScale(), Vector3::zero());
    EXPECT_FALSE(quit.quitIsShowing);
    EXPECT_FALSE(UiSystem::get().checkClickable(*object("PageCanvas/QuitPanel/Panel/YesBtn/Face").getComponent<Button>()).ok)
        << "a hidden panel's yes cannot be pressed";

    // CheckQuit is a toggle: the first call shows the panel, the second hides it, and the third,
    // further down, opens it again for the tap on no.
    quit.CheckQuit();
    EXPECT_EQ(panel.transform().localScale(), Vector3::one());
    EXPECT_TRUE(quit.quitIsShowing);
    EXPECT_FALSE(UiSystem::get().checkClickable(*object("PageCanvas/PlayBtn/Face").getComponent<Button>()).ok)
        << "the open panel covers the page";
    quit.CheckQuit();
    EXPECT_EQ(panel.transform().localScale(), Vector3::zero());
    EXPECT_FALSE(quit.quitIsShowing);

    quit.CheckQuit();
    frame();
    tapButton("PageCanvas/QuitPanel/Panel/NoBtn/Face");
    EXPECT_FALSE(quit.quitIsShowing);
    EXPECT_EQ(panel.transform().localScale(), Vector3::zero());
    EXPECT_FALSE(engine_->quitRequested());
}

TEST_F(MenuPageTest, QuitPageExitPopUpStartsHiddenAndItsNoClosesIt) {
    openMenu();
    ExitPopHandler* exit = object("PageCanvas").getComponent<ExitPopHandler>();
    ASSERT_NE(exit, nullptr);
    // The static handle must point at this page's component, since other code reaches the pop-up
    // through it.
    EXPECT_TRUE(ExitPopHandler::instance.get() == exit);
    // Unlike the quit panel, this pop-up is hidden by being inactive.
    EXPECT_FALSE(object("PageCanvas/ExitInNoNet").activeSelf());

    exit->Open();
    advance(1.2);  // the panel slides in and its buttons grow
    EXPECT_TRUE(object("PageCanvas/ExitInNoNet").activeSelf());
    tapButton("PageCanvas/ExitInNoNet/PopUp/NoBtn/Face");
    EXPECT_FALSE(object("PageCanvas/ExitInNoNet").activeSelf());
    // The flag must fall together with the object; if it stayed set, the next back key would try
    // to close a pop-up that is already gone.
    EXPECT_FALSE(exit->isNativeExtiOpened);
    EXPECT_FALSE(engine_->quitRequested());
}

// ---- the whole game: first run and quitting ---------------------------------------------

class MenuAppTest : public AppFixture {
protected:
    MenuAppTest() : AppFixture({.seed = 77}) {}
};

TEST_F(MenuAppTest, MenuIsWhereAFreshRunEndsUp) {
    // The order of the scene list matters: the run opens with the scene at index 0, and the menu
    // is expected to report index 1 below.
    EXPECT_EQ(SceneManager::sceneNameAt(0), "Start");
    EXPECT_EQ(SceneManager::sceneNameAt(1), "Menu");
    Prefs::setString("IsGotWelcomeGift", "true");  // a returning player's run: no welcome page first
    ASSERT_TRUE(app().openFirstScene());
    ok({{"cmd", "advance"}, {"seconds", 9}});  // offline, the menu opens after the fallback wait
    const nlohmann::json at = ok({{"cmd", "scene"}});
    EXPECT_EQ(at["scene"], "Menu");
    EXPECT_EQ(at["index"], 1);
    EXPECT_EQ(ok({{"cmd", "statics"}, {"class", "MainMenu"}})["fields"]["currentSceneLoaded"], "Menu");
}

// Yes on the quit panel and on the exit pop-up ends the session the way
// closing the window does: requests after it are not served, and what was
// saved in the same frame is in the file.
class QuitPageAppTest : public MenuAppTest {
protected:
    // Sends one session to the driver, one JSON request per line: `open` is the operation on
    // PageCanvas that shows the panel, and `yes` is the path of the button that is clicked. The
    // preference is set directly before the click with no frame between them, so quitting itself
    // has to get it into the file.
    void quitThroughYes(const std::string& component, const std::string& open, const std::string& yes) {
        ASSERT_TRUE(app().openFirstScene());
        const nlohmann::json requests[] = {
            {{"cmd", "load"}, {"scene", "Menu"}},
            {{"cmd", "frames"}, {"n", 1}},  // the page starts with its panels hidden
            {{"cmd", "call"}, {"path", "PageCanvas"}, {"component", component}, {"operation", open}},
            {{"cmd", "advance"}, {"seconds", 1.5}},  // the panel is in and its buttons have grown
            {{"cmd", "prefs.set"}, {"key", "totalMoney"}, {"type", "int"}, {"value", 4321}},
            {{"cmd", "click"}, {"path", yes}},
            {{"cmd", "scene"}},
            {{"cmd", "advance"}, {"seconds", 5}},
        };
        std::string lines;
        for (const nlohmann::json& r : requests) lines += r.dump() + "\n";
        std::istringstream in(lines);
        std::ostringstream out;
        EXPECT_EQ(driver().serve(in, out), 0);

        std::vector<nlohmann::json> answers;
        std::istringstream answered(out.str());
        for (std::string line; std::getline(answered, line);) answers.push_back(nlohmann::json::parse(line));
        // Of the eight requests, the six up to and including the click are answered; "scene" and
        // the last "advance" come after yes and get no answer.
        ASSERT_EQ(answers.size(), 6u) << out.str() << "nothing is served after yes";
        for (const nlohmann::json& a : answers) EXPECT_EQ(a.value("ok", false), true) << a.dump();
        EXPECT_TRUE(engine().quitRequested());

        // Both must be gone before the file is opened, so that the value read below was really
        // written and is not held by a running app.
        driver_.reset();
        app_.reset();  // the process ends
        PrefStore saved(dataDir() / "prefs.sqlite3");
        // The default of -1 tells a missing key from the saved 4321.
        EXPECT_EQ(saved.getInt("totalMoney", -1), 4321);
    }
};

TEST_F(QuitPageAppTest, QuitPageYesEndsTheRunWithTheProgressSaved) {
    quitThroughYes("QuitPage", "ShowPage", "PageCanvas/QuitPanel/Panel/YesBtn/Face");
}

// The same session through the other panel, which is shown by activation instead of scale.
TEST_F(QuitPageAppTest, QuitPageExitPopUpYesEndsTheRunWithTheProgressSaved) {
    quitThroughYes("ExitPopHandler", "Open", "PageCanvas/ExitInNoNet/PopUp/YesBtn/Face");
}

}  // namespace
}  // namespace vt::test
