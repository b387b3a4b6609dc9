// The desktop's controls in "Level1" and on the menu, injected at the input
// layer as the window's SDL backend would send them: relative mouse motion
// and mouse buttons with the pointer captured, gamepad axes and buttons.
// They reach the game through the components a player's input does (the aim
// bridge, the weapon set, the zoom, the pause page, the menu buttons).

#include <fstream>

#include "ScenarioSupport.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace vt::test {
namespace {

using nlohmann::json;

constexpr const char* kDeskTurret = "Helicopter/Turret";
constexpr const char* kDeskGuns = "Helicopter/Turret/AllPlayerGuns";
constexpr const char* kDeskCamera = "Helicopter/Turret/Main Camera";

class DesktopControls : public Scenario {
protected:
    void SetUp() override {
        // As a window run has it (the test app, like the driver, starts on touch aiming).
        Settings::set("input.aim", "mouse");
        playLevel(1);
        continueIntro();
        reachArea(1);
        frames(2);  // the aim bridge asks for the pointer, the next input step captures it
    }
    void TearDown() override { Settings::clear(); }

    void frames(int n) { ok({{"cmd", "frames"}, {"n", n}}); }
    float turret(const char* field) { return get(kDeskTurret, "RotationController", field).get<float>(); }
    bool zoomed() { return get(kDeskCamera, "CamZoom", "zooming").get<bool>(); }
    bool shooting() { return get(kDeskGuns, "CurrentGunHandling", "shooting").get<bool>(); }
    void key(const std::string& name, bool down) {
        Input::injectKey(name, down);
        frames(1);
    }
    // The turret's yaw target after one frame of relative mouse motion.
    float yawTurnedBy(Vector2 motion) {
        const float before = turret("rotationXtemp");
        Input::injectMouseMotion(motion);
        frames(1);
        return turret("rotationXtemp") - before;
    }
};

TEST_F(DesktopControls, MouseMotionTurnsTheTurretAsADragOfTheSameLengthDoes) {
    ASSERT_TRUE(Input::pointerCaptured()) << "the level asks for the pointer while the turret is in play";
    const float sensitivity = turret("sensitivityX");
    const float touchMult = get(kDeskTurret, "InputControllerMobile", "TouchSensMult").get<float>();
    // A finger's drag of d pixels turns by 2 d × TouchSensMult × sensitivity in all.
    EXPECT_NEAR(yawTurnedBy({100, 0}), 2 * 100 * touchMult * sensitivity, 1e-3);
    EXPECT_NEAR(yawTurnedBy({-50, 0}), -2 * 50 * touchMult * sensitivity, 1e-3);

    const float pitch = turret("rotationYtemp");
    Input::injectMouseMotion({0, 40});
    frames(1);
    EXPECT_GT(turret("rotationYtemp"), pitch) << "the mouse moved up looks up";
    Settings::set("input.look.invert_y", true);
    const float pitch2 = turret("rotationYtemp");
    Input::injectMouseMotion({0, 40});
    frames(1);
    EXPECT_LT(turret("rotationYtemp"), pitch2) << "inverted, the mouse moved up looks down";

    // The turret's own limits hold for the mouse too.
    Input::injectMouseMotion({100000, 0});
    frames(30);
    EXPECT_LE(turret("rotationX"), turret("clamXMax") + 1e-3);
}

TEST_F(DesktopControls, TheLeftButtonFiresWhileHeldAndTheRightButtonZoomsWithTheZoomedSensitivity) {
    const int shotsBefore = static_cast<int>(ok({{"cmd", "events"}, {"since", 0}})["events"].size());
    key("mouse left", true);
    EXPECT_TRUE(shooting());
    frames(20);
    key("mouse left", false);
    EXPECT_FALSE(shooting());
    EXPECT_GT(static_cast<int>(ok({{"cmd", "events"}, {"since", 0}})["events"].size()), shotsBefore) << "the gun fired";

    const float wide = yawTurnedBy({100, 0});
    key("mouse right", true);
    key("mouse right", false);  // a tap toggles, as the HUD's zoom button does
    EXPECT_TRUE(zoomed());
    EXPECT_NEAR(yawTurnedBy({100, 0}), wide * 0.5f, 1e-3) << "the zoomed sensitivity's default share";
    Settings::set("input.look.zoomed_sensitivity", 0.3);
    EXPECT_NEAR(yawTurnedBy({100, 0}), wide * 0.3f, 1e-3);
    key("z", true);
    key("z", false);
    EXPECT_FALSE(zoomed()) << "Z toggles it back";

    // Held past the hold time, the zoom lasts only while held.
    key("mouse right", true);
    EXPECT_TRUE(zoomed());
    frames(30);
    key("mouse right", false);
    EXPECT_FALSE(zoomed());
}

TEST_F(DesktopControls, EscapeIsBackAndLetsThePointerGo) {
    ASSERT_TRUE(Input::pointerCaptured());
    key("escape", true);
    key("escape", false);
    EXPECT_FALSE(Input::pointerCaptured());
    EXPECT_TRUE(active("QuitMenu/QuitPage")) << "back opened the in-level quit page";
    // The page's button brings play back, and with it the captured pointer.
    pressKey("escape");
    frames(2);
    EXPECT_TRUE(Input::pointerCaptured());
}

TEST_F(DesktopControls, TheGamepadAimsFiresZoomsAndPauses) {
    Input::injectPadCount(1);
    // Inside the dead zone the stick does nothing.
    Input::injectPadAxis("pad rightx", 0.1f);
    frames(1);
    const float still = turret("rotationXtemp");
    frames(10);
    EXPECT_FLOAT_EQ(turret("rotationXtemp"), still);
    // Pushed, it turns at a rate that grows faster than the push (the response curve).
    Input::injectPadAxis("pad rightx", 0.5f);
    frames(1);
    const float half = yawTurnedBy({0, 0});
    Input::injectPadAxis("pad rightx", 1.f);
    frames(1);
    const float full = yawTurnedBy({0, 0});
    EXPECT_GT(half, 0);
    EXPECT_GT(full, 2 * half);
    Input::injectPadAxis("pad rightx", 0);

    Input::injectPadAxis("pad righttrigger", 0.9f);
    frames(1);
    EXPECT_TRUE(shooting());
    Input::injectPadAxis("pad righttrigger", 0.45f);
    frames(1);
    EXPECT_TRUE(shooting()) << "a trigger lets go only well past its press point";
    Input::injectPadAxis("pad righttrigger", 0);
    frames(1);
    EXPECT_FALSE(shooting());

    Input::injectPadAxis("pad lefttrigger", 1);
    frames(1);
    EXPECT_TRUE(zoomed());
    Input::injectPadAxis("pad lefttrigger", 0);
    frames(1);

    frames(30);  // the gunner back at rest after the burst
    key("pad y", true);
    key("pad y", false);
    EXPECT_EQ(get(kDeskGuns, "CurrentGunHandling", "selectedGun"), 0) << "not while the HUD's weapon button is off";
    ok({{"cmd", "set"}, {"path", "HUD/GunChangeButton"}, {"component", "Image"}, {"field", "enabled"}, {"value", true}});
    key("pad y", true);
    key("pad y", false);
    EXPECT_EQ(get(kDeskGuns, "CurrentGunHandling", "selectedGun"), 5) << "Y swaps to the launcher as the button would";

    key("pad start", true);
    key("pad start", false);
    EXPECT_TRUE(active("PauseMenu/PausePage"));
    EXPECT_EQ(ok({{"cmd", "timescale"}})["timeScale"], 0.0);
    frames(1);
    EXPECT_FALSE(Input::pointerCaptured()) << "a page lets the pointer go";
    key("pad start", true);
    key("pad start", false);
    EXPECT_FALSE(active("PauseMenu/PausePage"));
    EXPECT_EQ(ok({{"cmd", "timescale"}})["timeScale"], 1.0);

    key("pad b", true);
    key("pad b", false);
    EXPECT_TRUE(active("QuitMenu/QuitPage")) << "B is back";
}

TEST_F(DesktopControls, LosingFocusPausesTheLevel) {
    Input::injectFocus(false);
    frames(1);
    EXPECT_TRUE(active("PauseMenu/PausePage"));
    EXPECT_FALSE(Input::pointerCaptured());
    Input::injectFocus(true);
    frames(2);
    EXPECT_TRUE(active("PauseMenu/PausePage")) << "it stays paused until the player resumes";
}

// The menu without a mouse: the D-pad moves a focus frame over the page's
// buttons, A presses the one it is on.
class DesktopMenu : public Scenario {};

TEST_F(DesktopMenu, TheDPadMovesTheFocusAndAPressesTheButton) {
    ok({{"cmd", "load"}, {"scene", "Settings"}});
    ok({{"cmd", "frames"}, {"n", 30}});
    auto press = [&](const char* button) {
        Input::injectKey(button, true);
        ok({{"cmd", "frames"}, {"n", 1}});
        Input::injectKey(button, false);
        ok({{"cmd", "frames"}, {"n", 1}});
    };
    UiSystem& ui = UiSystem::get();
    EXPECT_EQ(ui.focusedButton(), nullptr) << "no frame until a menu button is pressed";
    press("pad dpdown");
    Button* first = ui.focusedButton();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "BackButton") << "focus starts at the top left";
    press("pad dpright");
    Button* second = ui.focusedButton();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_GT(ui.checkClickable(*second).point.x, ui.checkClickable(*first).point.x) << "right is right";
    press("pad dpleft");
    EXPECT_EQ(ui.focusedButton(), first) << "and back";
    // Down the page to the bottom row, where the controls button is.
    for (int i = 0; i < 6 && ui.focusedButton()->gameObject().name != "ControlsButton"; ++i) press("pad dpdown");
    ASSERT_EQ(ui.focusedButton()->gameObject().name, "ControlsButton");
    const uint64_t clicks = ui.clickCount();
    press("pad a");
    EXPECT_EQ(ui.clickCount(), clicks + 1);
    EXPECT_TRUE(active("PageCanvas/ControlsPanel")) << "A pressed CONTROLS";
    // The keyboard moves it the same way; B (back) closes the panel, not the page.
    press("down");
    EXPECT_NE(ui.focusedButton(), nullptr);
    press("pad b");
    EXPECT_FALSE(active("PageCanvas/ControlsPanel"));
    EXPECT_EQ(scene(), "Settings");
    // A finger or the mouse takes over: the frame goes.
    ok({{"cmd", "touch"}, {"finger", 0}, {"phase", "began"}, {"x", 5}, {"y", 400}});
    ok({{"cmd", "touch"}, {"finger", 0}, {"phase", "ended"}, {"x", 5}, {"y", 400}});
    ok({{"cmd", "frames"}, {"n", 3}});
    EXPECT_EQ(ui.focusedButton(), nullptr);
}

// The controls panel of the settings page: a binding changed there by the
// next key pressed, written to the settings file; Escape gives a change up.
TEST_F(DesktopMenu, ABindingIsChangedOnTheSettingsPageAndKept) {
    ok({{"cmd", "load"}, {"scene", "Settings"}});
    ok({{"cmd", "frames"}, {"n", 30}});
    ok({{"cmd", "click"}, {"path", "PageCanvas/SettingsPanel/ControlsButton"}});
    ok({{"cmd", "click"}, {"path", "PageCanvas/ControlsPanel/Bind_weapon/Change"}});
    EXPECT_EQ(get("PageCanvas/ControlsPanel/Bind_weapon/Keys", "Text", "text"), "PRESS A KEY OR BUTTON...");
    Input::injectKey("e", true);
    ok({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(Input::binding("weapon"), (std::vector<std::string>{"e", "pad y"}));
    EXPECT_EQ(get("PageCanvas/ControlsPanel/Bind_weapon/Keys", "Text", "text"), "E, PAD Y");
    Input::injectKey("e", false);

    // "z" moves from zoom to fire.
    ok({{"cmd", "click"}, {"path", "PageCanvas/ControlsPanel/Bind_fire/Change"}});
    Input::injectKey("z", true);
    ok({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(Input::binding("fire"), (std::vector<std::string>{"z", "mouse left", "pad righttrigger"}));
    EXPECT_EQ(Input::binding("zoom"), (std::vector<std::string>{"mouse right", "pad lefttrigger"}));
    Input::injectKey("z", false);

    ok({{"cmd", "click"}, {"path", "PageCanvas/ControlsPanel/Bind_pause/Change"}});
    pressKey("escape");
    EXPECT_EQ(Input::binding("pause"), (std::vector<std::string>{"p", "pad start"})) << "Escape keeps the old one";
    EXPECT_TRUE(active("PageCanvas/ControlsPanel")) << "and leaves the panel open";

    ok({{"cmd", "click"}, {"path", "PageCanvas/ControlsPanel/InvertButton"}});
    ok({{"cmd", "click"}, {"path", "PageCanvas/ControlsPanel/ZoomedPlus"}});
    EXPECT_EQ(get("PageCanvas/ControlsPanel/ZoomedValue", "Text", "text"), "0.6");
    std::ifstream in(dataDir() / "settings.json");
    const json file = json::parse(in);
    EXPECT_EQ(file["input.bind.weapon"], json({"e", "pad y"}));
    EXPECT_EQ(file["input.look.invert_y"], true);
    EXPECT_NEAR(file["input.look.zoomed_sensitivity"].get<double>(), 0.6, 1e-6);
}

}  // namespace
}  // namespace vt::test
