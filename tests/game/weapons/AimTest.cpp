// The turret: smoothing, the yaw and pitch limits (with the snap past
// clamYMin/clamYMax), the yaw reset at a limit, the orientation it builds,
// the kick and the breath, and the sensitivity the stored setting picks.

#include "game/progress/PrefKeys.h"
#include "game/weapons/InputControllerMobile.h"
#include "game/weapons/RotationController.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameTest.h"

#include <functional>
#include <optional>

namespace vt::test {
namespace {

// Fixture for tests that feed a turret through Aim, run frames and read its public fields. The
// input times the sensitivity moves a target angle (rotationXtemp, rotationYtemp), and rotationX
// and rotationY then follow that target by a share of the gap each frame. A test that needs an
// exact angle therefore divides it by the sensitivity first.
class AimTest : public GameTest {
protected:
    // A turret started with the scene values `setUp` writes.
    RotationController& turret(const std::function<void(RotationController&)>& setUp = {}) {
        GameObject& holder = make("Turret");
        // The holder is inactive while the component is added, so start waits until setUp has
        // written its values. Start reads and corrects some of those fields, so writing them later
        // would test something else.
        holder.setActive(false);
        auto& t = holder.addComponent<RotationController>();
        if (setUp) setUp(t);
        holder.setActive(true);
        frames(1);
        return t;
    }
    // Runs frames with the same aim input in each.
    void aimFor(RotationController& t, Vector2 input, int n, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < n; ++i) {
            t.Aim(input);
            frames(1);
            if (eachFrame) eachFrame();
        }
        // The closing zero keeps the last drag from carrying on into frames the caller runs
        // afterwards.
        t.Aim(Vector2::zero());
    }
    static Vector3 forward(const RotationController& t) { return t.transform().localRotation() * Vector3::forward(); }
};

// Both left limits are written as -90 and both come out as -15, so a scene cannot widen the left
// side. The rest yaw of 30 has to be set before activation, because start captures it as
// originalRotation.
TEST_F(AimTest, StartForcesTheLeftYawLimitAndFreezesTheBodysRotation) {
    GameObject& holder = make("Turret");
    holder.setActive(false);
    auto& body = holder.addComponent<Rigidbody>();
    auto& t = holder.addComponent<RotationController>();
    t.minimumX = -90;
    t.clamXMin = -90;
    holder.transform().setLocalEulerAngles({0, 30, 0});
    holder.setActive(true);
    frames(1);
    EXPECT_EQ(t.minimumX, -15.f);
    EXPECT_EQ(t.clamXMin, -15.f);
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_EQ(t.originalRotation, Quaternion::euler(0, 30, 0));
}

TEST_F(AimTest, TheTurretClosesAThirdOfTheGapPerFrameScaledByTheTimeScale) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        RotationController& t = turret();
        Time::setTimeScale(scale);
        // Dividing by the sensitivity cancels the multiplication inside the turret, so the target
        // lands on exactly 3 degrees.
        t.Aim({3 / t.sensitivityX, 0});
        frames(1);
        EXPECT_FLOAT_EQ(t.rotationXtemp, 3);
        EXPECT_FLOAT_EQ(t.rotationX, 1 * scale);
        t.Aim(Vector2::zero());
        frames(1);
        // The second frame closes a third of what is left. At scale 1 that is 1 + 2/3 = 1.667; at
        // scale 0.5 it is 0.5 + 2.5/3 × 0.5 = 0.917.
        EXPECT_FLOAT_EQ(t.rotationX, scale + (3 - scale) / 3 * scale);
        // Reset inside the loop, so the next turret starts at normal speed before its own scale is
        // applied.
        Time::setTimeScale(1);
    }
}

struct LimitCase {
    const char* name;
    Vector2 input;  // degrees of temp per frame before sensitivity
};

class AimLimitTest : public AimTest, public ::testing::WithParamInterface<LimitCase> {};

// The left limit needs no set-up, since start forces it to -15. Each pitch limit equals its clamp
// value, which leaves no gap to snap across. The yaw target is not checked, because it may stand
// past the limit for a frame; the pitch target may not.
TEST_P(AimLimitTest, DraggingFarPastTheLimitsKeepsTheRotationInsideThem) {
    RotationController& t = turret([](RotationController& r) {
        r.clamXMax = 40;
        r.minimumY = -50;
        r.clamYMin = -50;
        r.maximumY = 20;
        r.clamYMax = 20;
    });
    const auto inside = [&] {
        EXPECT_GE(t.rotationX, -15.f);
        EXPECT_LE(t.rotationX, 40.f);
        EXPECT_GE(t.rotationY, -50.f);
        EXPECT_LE(t.rotationY, 20.f);
        EXPECT_GE(t.rotationYtemp, -50.f);
        EXPECT_LE(t.rotationYtemp, 20.f);
        // The view itself stays inside too: the yaw and pitch of its forward.
        const Vector3 f = forward(t);
        // For a unit forward vector atan2(x, z) is the yaw and asin(y) the pitch. The margin of
        // 1e-3 degrees absorbs float rounding in the quaternion and the trigonometry.
        EXPECT_LE(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 40.f + 1e-3f);
        EXPECT_GE(std::atan2(f.x, f.z) * Mathf::Rad2Deg, -15.f - 1e-3f);
        EXPECT_LE(std::asin(f.y) * Mathf::Rad2Deg, 20.f + 1e-3f);
        EXPECT_GE(std::asin(f.y) * Mathf::Rad2Deg, -50.f - 1e-3f);
    };
    aimFor(t, GetParam().input, 120, inside);
    // The rotation still lags behind its target when the drag stops, so the limits are checked
    // while it catches up too.
    aimFor(t, Vector2::zero(), 30, inside);
}

INSTANTIATE_TEST_SUITE_P(Drags, AimLimitTest,
                         ::testing::Values(LimitCase{"Right", {40, 0}}, LimitCase{"Left", {-40, 0}},
                                           LimitCase{"Up", {0, 40}}, LimitCase{"Down", {0, -40}},
                                           LimitCase{"UpRight", {25, 25}}, LimitCase{"DownLeft", {-25, -25}},
                                           LimitCase{"Huge", {1e6f, -1e6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimTest, YawPastTheRightLimitResetsTheTargetSoReversingTurnsBackAtOnce) {
    RotationController& t = turret([](RotationController& r) { r.clamXMax = 30; });
    aimFor(t, {200, 0}, 1);  // temp far past the limit
    EXPECT_GE(t.rotationXtemp, 30.f);
    aimFor(t, {200, 0}, 3);
    EXPECT_EQ(t.rotationX, 30.f);
    EXPECT_EQ(t.rotationXtemp, 30.f) << "the target is pulled back onto the limit";
    aimFor(t, {-5 / t.sensitivityX, 0}, 1);
    EXPECT_LT(t.rotationX, 30.f) << "the first frame of the reverse drag already turns back";
    // The target goes from 30 to 25, and a third of that gap gives 30 - 5/3 = 28.33. Had the
    // target stayed far past the limit, the turret would stand still until the reverse drag had
    // used up the excess.
    EXPECT_NEAR(t.rotationX, 30 - 5.f / 3, 1e-4);
}

TEST_F(AimTest, YawPastTheLeftLimitResetsTheTargetToo) {
    RotationController& t = turret();
    aimFor(t, {-200, 0}, 4);
    EXPECT_EQ(t.rotationX, -15.f);
    EXPECT_EQ(t.rotationXtemp, -15.f);
}

TEST_F(AimTest, APitchPastClamYMinSnapsToMinimumY) {
    // clamYMin above minimumY: the pitch jumps past the gap instead of stopping at clamYMin.
    RotationController& t = turret([](RotationController& r) {
        r.clamYMin = -40;
        r.clamYMax = 30;
    });
    EXPECT_EQ(logCount("snaps to minimumY"), 1);
    aimFor(t, {0, -40}, 3);
    EXPECT_EQ(t.rotationYtemp, -60.f);
    // Smoothing alone closes at most 19/27 of the way to -60 in three frames, about -42. Reading
    // exactly -60 shows that the rotation itself snaps once it passes -40, not just its target.
    EXPECT_EQ(t.rotationY, -60.f);
    aimFor(t, {0, 200}, 1);
    EXPECT_EQ(t.rotationYtemp, 60.f);
    aimFor(t, {0, 0}, 30);
    // The same happens upwards: past clamYMax at 30 the pitch jumps to 60. Plain smoothing would
    // only approach 60 and fail the exact comparison.
    EXPECT_EQ(t.rotationY, 60.f);
}

TEST_F(AimTest, TheOrientationIsTheRestTurnedByYawAboutUpThenPitchAboutLeft) {
    GameObject& holder = make("Turret");
    holder.setActive(false);
    holder.transform().setLocalEulerAngles({0, 30, 0});
    auto& t = holder.addComponent<RotationController>();
    holder.setActive(true);
    frames(1);
    // The sensitivity is read after the first frame, because start may replace it from the stored
    // setting.
    aimFor(t, {10 / t.sensitivityX, 5 / t.sensitivityY}, 1);
    // Ninety frames leave (2/3)^90 of the gap, which is nothing at float precision, so the result
    // can be compared with the full 10 and 5 degrees.
    aimFor(t, Vector2::zero(), 90);
    EXPECT_NEAR(t.rotationX, 10, 1e-3);
    EXPECT_NEAR(t.rotationY, 5, 1e-3);
    // Up is a positive pitch here; Euler x is positive down.
    EXPECT_EQ(holder.transform().localRotation(), Quaternion::euler(-5, 40, 0));
    EXPECT_GT(forward(t).y, 0.f);
}

TEST_F(AimTest, AKickTiltsTheViewAndDiesAwayByATwentiethPerFrame) {
    RotationController& t = turret();
    t.Stun(8);
    frames(1);
    EXPECT_FLOAT_EQ(t.stunY, 8 * 0.95f);
    EXPECT_EQ(t.transform().localRotation(), Quaternion::angleAxis(8 * 0.95f, Vector3::left()));
    EXPECT_EQ(t.rotationY, 0.f) << "the kick is not part of the aim";
    frames(60);
    // One frame ran before these sixty, hence the exponent 61; about 0.35 of the original 8 is
    // left.
    EXPECT_NEAR(t.stunY, 8 * std::pow(0.95f, 61.f), 1e-4);
}

TEST_F(AimTest, HoldingTheBreathEasesByATenthPerFrame) {
    RotationController& t = turret();
    t.Holdbreath(0);
    frames(1);
    EXPECT_FLOAT_EQ(t.breathHolderVal, 0.9f);
    frames(1);
    EXPECT_FLOAT_EQ(t.breathHolderVal, 0.81f);
}

TEST_F(AimTest, NoiseWandersTheAimOnlyWhenSwitchedOn) {
    RotationController& quiet = turret();
    frames(120);
    EXPECT_EQ(quiet.rotationXtemp, 0.f);
    EXPECT_EQ(quiet.noisedeltaX, 0.f);

    RotationController& noisy = turret([](RotationController& r) {
        r.Noise = true;
        r.noiseX = 50;
        r.noiseY = 50;
    });
    frames(120);
    EXPECT_NE(noisy.noisedeltaX, 0.f);
    EXPECT_NE(noisy.rotationXtemp, 0.f);
    // Each step closes a hundredth of a frame's share of the gap to at most noise × 2.
    EXPECT_LE(std::fabs(noisy.noisedeltaX), 50 * 2.f);
}

// The delay sets the share of the gap closed per frame, and 3 gives the third seen above. Zero is
// reported once and replaced by 3, so the angles stay finite.
TEST_F(AimTest, AZeroDelayIsRefusedWithAClearMessage) {
    RotationController& t = turret([](RotationController& r) { r.delayMouse = 0; });
    EXPECT_EQ(logCount("delayMouse 0 must be above 0"), 1);
    aimFor(t, {1, 1}, 5);
    EXPECT_TRUE(std::isfinite(t.rotationX));
    EXPECT_EQ(t.delayMouse, 3.f);
}

// ---- sensitivity setting, through a real drag ------------------------------------------

struct SensitivityCase {
    std::optional<float> stored;  // none: never set
    // Expected sensitivityX and sensitivityY once the turret has started.
    float turret;
};

class AimSensitivityTest : public AimTest, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(AimSensitivityTest, TheStoredSettingSetsTheTurnPerPixel) {
    // Stored before the turret is activated, because start is where the setting is applied.
    if (GetParam().stored) keys::sensitivity.set(*GetParam().stored);
    GameObject& holder = make("Turret");
    holder.setActive(false);
    auto& bridge = holder.addComponent<InputControllerMobile>();
    bridge.touchAim.Position = TouchPosition::TopLeft;
    // The area has to contain the touch at (200, 400), or the drag would not reach the turret.
    bridge.touchAim.ButtonArea = {0, 0, 1280, 800};
    auto& t = holder.addComponent<RotationController>();  // the scene's 15 unless the setting says otherwise
    holder.setActive(true);
    frames(1);
    EXPECT_EQ(t.sensitivityX, GetParam().turret);
    EXPECT_EQ(t.sensitivityY, GetParam().turret);

    Input::injectTouch(0, TouchPhase::Began, {200, 400});
    frames(1);
    Input::injectTouch(0, TouchPhase::Moved, {210, 400});  // 10 pixels right, then held
    frames(40);
    // A held finger's drag halves every frame: 10 pixels drag 20 in all.
    EXPECT_NEAR(t.rotationXtemp, 20 * 0.05f * GetParam().turret, 1e-4 * GetParam().turret);
    EXPECT_NEAR(t.rotationX, t.rotationXtemp, 1e-3);
}

// No stored value and a stored 0 both give 1.2, the same as setting 3. The values 2.5, 7 and -1
// match no setting, so the scene's 15 stays in force.
INSTANTIATE_TEST_SUITE_P(Settings, AimSensitivityTest,
                         ::testing::Values(SensitivityCase{std::nullopt, 1.2f}, SensitivityCase{0.f, 1.2f},
                                           SensitivityCase{0.1f, 0.3f}, SensitivityCase{1.f, 0.5f},
                                           SensitivityCase{2.f, 0.7f}, SensitivityCase{3.f, 1.2f},
                                           SensitivityCase{4.f, 2.f}, SensitivityCase{5.f, 3.f},
                                           SensitivityCase{6.f, 4.f}, SensitivityCase{2.5f, 15.f},
                                           SensitivityCase{7.f, 15.f}, SensitivityCase{-1.f, 15.f}));

TEST_F(AimTest, AStoredValueTheSettingsNeverWriteIsReported) {
    keys::sensitivity.set(2.5f);
    turret();
    EXPECT_EQ(logCount("stored \"sensitivity\" 2.5 is not one of the settings"), 1);
}

}  // namespace
}  // namespace vt::test
