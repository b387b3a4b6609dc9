// Aiming in "Level1" through the driver: the aim command drags the turret
// onto a soldier's head, stops at the limits for a point behind the
// vehicle, and refuses while aiming is off; the HUD zoom button zooms.

#include "ScenarioSupport.h"
#include "platform/core/Camera.h"

namespace vt::test {
namespace {

using nlohmann::json;

// SetUp starts Level1 afresh for every test, with its intro still to be passed. The aim() helper
// returns the driver's raw answer instead of requiring success, so the same call serves for points
// that are reached, limited or refused; missBy() then checks a hit independently, from the camera
// itself.
class AimScenario : public Scenario {
protected:
    void SetUp() override { playLevel(1); }

    json aim(Vector3 at) { return ask({{"cmd", "aim"}, {"x", at.x}, {"y", at.y}, {"z", at.z}}); }
    // How far the main camera's forward ray passes from a point.
    static float missBy(Vector3 point) {
        const Transform& view = Camera::main()->transform();
        // The forward vector has length one, so the cross product's length is the point's distance
        // from the line of sight: a point 10 ahead and 0.1 to the side gives 0.1. A point behind
        // the camera would give the same figure, so this measures the line and not the direction.
        return Vector3::cross(view.forward(), point - view.position()).magnitude();
    }
};

TEST_F(AimScenario, AimingAtASoldiersHeadPutsItOnTheCameraRay) {
    continueIntro();
    reachArea(1);
    for (const char* soldier : {"Areas/Area1/A1Soldier1/Head", "Areas/Area1/A1Soldier3/Head", "Areas/Area1/A1Soldier2/Head"}) {
        SCOPED_TRACE(soldier);
        // Read just before aiming, and the turret is still turned to the previous soldier, so the
        // later rounds start from a different angle.
        const Vector3 head = positionOf(soldier);
        const json answer = aim(head);
        ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
        EXPECT_EQ(answer["reached"], true) << answer.dump();
        EXPECT_LE(answer["error_deg"].get<double>(), 0.1);
        EXPECT_GT(answer["frames"].get<int>(), 0);
        EXPECT_LT(missBy(head), 0.1f) << "within a head's radius";
    }
    EXPECT_EQ(get("Helicopter/Turret", "InputControllerMobile", "touchAim")["IsPressed"], false) << "the finger is lifted";
}

TEST_F(AimScenario, WithTheSlowestSensitivityTheFingerTakesSeveralStrokes) {
    ok({{"cmd", "prefs.set"}, {"key", "sensitivity"}, {"type", "float"}, {"value", 0.1}});
    playLevel(1);  // the setting is read when the turret starts
    continueIntro();
    reachArea(1);
    // Confirms that the stored 0.1 reached the turret, where it reads as 0.3; otherwise the aim
    // below could pass at the default speed.
    ASSERT_NEAR(get("Helicopter/Turret", "RotationController", "sensitivityY").get<double>(), 0.3, 1e-6);
    const Vector3 head = positionOf("Areas/Area1/A1Soldier3/Head");
    const json answer = aim(head);
    EXPECT_EQ(answer["reached"], true) << answer.dump();
    EXPECT_LT(missBy(head), 0.1f);
}

TEST_F(AimScenario, APointBehindTheHelicopterIsOutsideTheLimits) {
    continueIntro();
    reachArea(1);
    advance(5);  // settled at the firing position
    const Transform& vehicle = Camera::main()->transform().root();
    // The camera's root is the vehicle, so this point lies 40 units straight behind it.
    const Vector3 behind = vehicle.position() - vehicle.forward() * 40;
    const json answer = aim(behind);
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
    EXPECT_EQ(answer["reached"], false);
    EXPECT_EQ(answer["limited"], true);
    EXPECT_GT(answer["error_deg"].get<double>(), 90);
    // Turned as far as it goes, and no further.
    const float yaw = get("Helicopter/Turret", "RotationController", "rotationX").get<float>();
    const float clamp = get("Helicopter/Turret", "RotationController", "clamXMax").get<float>();
    // The turret may run into either end of its range, clamXMax on one side or -15 on the other,
    // and both count as turned fully.
    EXPECT_TRUE(std::fabs(yaw - clamp) < 0.05f || std::fabs(yaw + 15) < 0.05f) << yaw;
}

TEST_F(AimScenario, AimingIsRefusedWhileTheTurretIsOffAndForBadPoints) {
    continueIntro();
    ok({{"cmd", "click"}, {"path", "HUD/PauseButton"}});
    // The coordinates are valid, so the refusal can only come from the pause.
    const json paused = aim({0, 0, 0});
    EXPECT_EQ(paused["ok"], false);
    EXPECT_NE(paused["error"].get<std::string>().find("switched off"), std::string::npos) << paused.dump();
    // Aiming has to be back on here, or the three bad points below would be refused for the pause
    // instead: a text coordinate, a missing z and a value far too large.
    ok({{"cmd", "click"}, {"path", "PauseMenu/PausePage/Resume"}});
    EXPECT_EQ(ask({{"cmd", "aim"}, {"x", "left"}, {"y", 0}, {"z", 0}})["ok"], false);
    EXPECT_EQ(ask({{"cmd", "aim"}, {"x", 0}, {"y", 0}})["ok"], false);
    EXPECT_EQ(ask({{"cmd", "aim"}, {"x", 0}, {"y", 1e30}, {"z", 0}})["ok"], false);
}

TEST_F(AimScenario, TheHudZoomButtonZoomsTheMainCamera) {
    continueIntro();
    reachArea(1);
    EXPECT_EQ(get("Helicopter/Turret/Main Camera", "CamZoom", "zooming"), false);
    ok({{"cmd", "click"}, {"path", "HUD/ZoomButton"}});
    EXPECT_EQ(get("Helicopter/Turret/Main Camera", "CamZoom", "zooming"), true);
    EXPECT_FALSE(active("HUD/Scope")) << "the sight comes up only once the view has narrowed";
    // Gives the view time to finish narrowing before its angle is compared.
    advance(2);
    // The first rifle zooms through its scope: half its zoomed view.
    const float zoomed = get("Helicopter/Turret/Main Camera", "CamZoom", "zoomValue").get<float>() / 2;
    EXPECT_NEAR(get("Helicopter/Turret/Main Camera", "Camera", "fieldOfView").get<float>(), zoomed, 0.05f);
    // The child camera has to narrow to the same angle as the main one.
    EXPECT_NEAR(get("Helicopter/Turret/Main Camera/ChildCam2", "Camera", "fieldOfView").get<float>(), zoomed, 0.05f);
    EXPECT_TRUE(active("HUD/Scope"));
    ok({{"cmd", "click"}, {"path", "HUD/ZoomButton"}});
    EXPECT_EQ(get("Helicopter/Turret/Main Camera", "CamZoom", "zooming"), false);
    // The zooming flag drops with the click, but the scope is checked a frame later.
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_FALSE(active("HUD/Scope"));
}

TEST_F(AimScenario, TheReloadRingIsTheLevelsReloadImageAndRestsEmpty) {
    // An object reference reads back as the object's path, a # and the component type.
    EXPECT_EQ(get("GameManager", "GameManager", "reloadImage"), "HUD/ReloadRing#Image");
    EXPECT_EQ(get("HUD/ReloadRing", "GunReloadImage", "enabled"), false);
    EXPECT_EQ(get("HUD/ReloadRing", "Image", "fillAmount"), 0.0);
}

}  // namespace
}  // namespace vt::test
