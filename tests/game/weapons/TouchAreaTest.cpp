// The aim area: where each anchor puts it, which finger it follows, what a
// drag reads (halving once the finger stops), a finger that leaves the area,
// lifted fingers, and the bridge that turns the drag into the turret's input.

#include "game/weapons/InputControllerMobile.h"
#include "game/weapons/RotationController.h"
#include "game/weapons/TouchScreenVal.h"
#include "game/weapons/TouchScreenValCodec.h"
#include "platform/input/Input.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// ---- anchors ------------------------------------------------------------------

struct AnchorCase {
    TouchPosition anchor;
    Rect expected;
};

// An odd screen, so the integer halves (640, 400) differ from the exact ones.
constexpr int kW = 1281, kH = 801;
// x and y act as an offset from the anchored spot, width and height as the size. The four values
// all differ, so a swapped axis or side shows up in the expected rectangles.
constexpr Rect kButton{10, 20, 200, 100};

class TouchAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

// A centred axis takes the halved screen size in whole pixels plus the offset, less half the
// button: 640 + 10 - 100 = 550 across, 400 + 20 - 50 = 370 down. A right or bottom anchor takes
// the full size plus the offset, less the whole button: 1281 + 10 - 200 = 1091 and 801 + 20 - 100
// = 721. Nothing is clamped, so these areas may run past the screen edge.
TEST_P(TouchAnchorTest, TheAnchorPlacesTheAreaOnTheScreen) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(TouchScreenVal::areaFor(c.anchor, kButton, 0, 0, kW, kH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TouchAnchorTest,
    ::testing::Values(AnchorCase{TouchPosition::Top, {550, 20, 200, 100}},
                      AnchorCase{TouchPosition::Middle, {550, 370, 200, 100}},
                      AnchorCase{TouchPosition::Bottom, {550, 721, 200, 100}},
                      AnchorCase{TouchPosition::TopLeft, {10, 20, 200, 100}},
                      AnchorCase{TouchPosition::TopRight, {1091, 20, 200, 100}},
                      AnchorCase{TouchPosition::MiddleLeft, {10, 370, 200, 100}},
                      AnchorCase{TouchPosition::MiddleRight, {1091, 370, 200, 100}},
                      AnchorCase{TouchPosition::BottomLeft, {10, 721, 200, 100}},
                      AnchorCase{TouchPosition::BottomRight, {1091, 721, 200, 100}}));

// Position is 0.25 * 1280 = 320 and 0.5 * 800 = 400. The height is 0.25 * 1280 = 320, where
// scaling by the screen's height would give 200.
TEST(TouchAnchor, MyPoint1ScalesPositionWithTheScreenAndBothSidesWithItsWidth) {
    const Rect area = TouchScreenVal::areaFor(TouchPosition::MyPoint1, {0, 0, 0.5f, 0.25f}, 0.25f, 0.5f, 1280, 800);
    EXPECT_EQ(area, Rect(320, 400, 640, 320));
}

class TouchAreaTest : public GameTest {
protected:
    // Screen pixels from the bottom-left, as touches arrive.
    static Vector2 screenAt(float guiX, float guiY) { return {guiX, 800 - guiY}; }
    // Takes GUI coordinates, with y counted down from the top, so tests can use the same numbers
    // as the area's rectangle. The flip relies on a screen 800 high: GUI y 268 is injected as 532.
    void touch(int finger, TouchPhase phase, float guiX, float guiY) {
        Input::injectTouch(finger, phase, screenAt(guiX, guiY));
    }
};

// ButtonArea is set to something unlike AreaTouch, so a Draw() that placed the area from it would
// be noticed.
TEST_F(TouchAreaTest, MyPoint2AndMyPoint3KeepTheAreaTheyWereGiven) {
    for (TouchPosition anchor : {TouchPosition::MyPoint2, TouchPosition::MyPoint3}) {
        TouchScreenVal area;
        area.Position = anchor;
        area.ButtonArea = {1, 2, 3, 4};
        area.AreaTouch = {50, 60, 70, 80};
        area.Draw();
        EXPECT_EQ(area.AreaTouch, Rect(50, 60, 70, 80));
    }
}

TEST_F(TouchAreaTest, SceneDataPlacesTheAreaAtOnceAndRejectsUnknownKeys) {
    TouchScreenVal area;
    FieldCodec<TouchScreenVal>::fromJson({{"Position", "TopRight"}, {"ButtonArea", {-10, 20, 300, 200}}}, area, liveScene());
    // The right anchor on a 1280-wide screen: 1280 - 10 - 300 = 970. No Draw() or updateArea() is
    // needed after loading.
    EXPECT_EQ(area.AreaTouch, Rect(970, 20, 300, 200));
    // The knob's rest point starts at the area's centre: 970 + 150 and 20 + 100.
    EXPECT_EQ(area.buttonPositionInitial, Vector2(1120, 120));

    // A misspelt key and an unknown anchor name both throw, and the area read earlier must survive
    // both.
    EXPECT_THROW(FieldCodec<TouchScreenVal>::fromJson({{"Positon", "Top"}}, area, liveScene()), FieldError);
    EXPECT_THROW(FieldCodec<TouchScreenVal>::fromJson({{"Position", "Centre"}}, area, liveScene()), FieldError);
    EXPECT_EQ(area.Position, TouchPosition::TopRight) << "a bad record leaves the old one";
    EXPECT_EQ(FieldCodec<TouchScreenVal>::toJson(area)["Position"], "TopRight");
}

// ---- drag reading ---------------------------------------------------------------

class TouchDragTest : public TouchAreaTest {
protected:
    TouchDragTest() {
        area_.Position = TouchPosition::TopLeft;
        area_.ButtonArea = {0, 0, 400, 800};
        // The fields are set directly here, not through the codec, so the area has to be worked
        // out before the first touch is tested against it.
        area_.updateArea();
    }
    // One frame as the bridge sees it: the drag in the update, then the GUI pass.
    Vector2 frame(bool fixdrag = true) {
        // The engine frame comes first so that the injected touch is current when the drag is
        // read. Draw() follows the read, as it moves the knob and its rest point.
        frames(1);
        const Vector2 d = area_.OnDragDirectionMultiTouch(fixdrag);
        area_.Draw();
        return d;
    }
    TouchScreenVal area_;
};

TEST_F(TouchDragTest, AHeldFingerHalvesTheDragEveryFrameWithFixdrag) {
    touch(3, TouchPhase::Began, 100, 300);
    EXPECT_EQ(frame(), Vector2::zero()) << "going down is no drag";
    EXPECT_TRUE(area_.IsPressed);
    EXPECT_EQ(area_.tempFingerId, 3);
    touch(3, TouchPhase::Moved, 164, 268);
    // Drags are in GUI space, so a finger moving up gives a negative y: 268 - 300 = -32.
    EXPECT_EQ(frame(), Vector2(64, -32));
    for (float expected : {32.f, 16.f, 8.f, 4.f}) {
        const Vector2 d = frame();  // held still
        EXPECT_FLOAT_EQ(d.x, expected);
        EXPECT_FLOAT_EQ(d.y, -expected / 2);
    }
    EXPECT_EQ(area_.buttonPosition, Vector2(164, 268)) << "the knob follows the finger";
}

// Here the starting point stays put, so a finger held 30 pixels away keeps reading 30 instead of
// fading.
TEST_F(TouchDragTest, WithoutFixdragTheDragIsFromWhereTheFingerWentDown) {
    touch(0, TouchPhase::Began, 100, 300);
    frame(false);
    touch(0, TouchPhase::Moved, 130, 300);
    EXPECT_EQ(frame(false), Vector2(30, 0));
    EXPECT_EQ(frame(false), Vector2(30, 0));
}

TEST_F(TouchDragTest, TheAreaEdgeCountsAsInside) {
    // The far corner of the 400 by 800 area, which tests the right and bottom limits together.
    touch(0, TouchPhase::Began, 400, 800);
    frame();
    EXPECT_TRUE(area_.IsPressed);
}

TEST_F(TouchDragTest, AFingerThatLeavesTheAreaDragsNothingUntilItComesBack) {
    touch(1, TouchPhase::Began, 300, 400);
    frame();
    touch(1, TouchPhase::Moved, 700, 400);  // over the fire button
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), Vector2::zero());
    EXPECT_EQ(area_.tempFingerId, 1) << "still the tracked finger";
    EXPECT_TRUE(area_.IsPressed);
    touch(1, TouchPhase::Moved, 320, 400);
    // Measured from x = 300, the last point inside; the trip out to 700 leaves no jump behind.
    EXPECT_EQ(frame(), Vector2(20, 0)) << "the drag picks up from the last point inside";
}

TEST_F(TouchDragTest, OnlyTheTrackedFingerDragsAndAnyLiftedFingerReleases) {
    touch(1, TouchPhase::Began, 100, 100);
    frame();
    touch(2, TouchPhase::Began, 200, 200);  // a second finger in the area is not followed
    frame();
    touch(2, TouchPhase::Moved, 260, 200);
    EXPECT_EQ(frame(), Vector2::zero());
    EXPECT_EQ(area_.tempFingerId, 1);

    touch(5, TouchPhase::Began, 900, 100);  // a finger on a button, outside the area
    frame();
    touch(5, TouchPhase::Ended, 900, 100);
    frame();
    EXPECT_FALSE(area_.IsPressed) << "any lifted finger releases the area";
    // The tracked finger, still down, takes the area back on its next frame.
    touch(1, TouchPhase::Moved, 110, 100);
    // Finger 1 needs no new Began: its id was kept through the release, and the drag still counts
    // from x = 100.
    EXPECT_EQ(frame(), Vector2(10, 0));
    EXPECT_TRUE(area_.IsPressed);
}

TEST_F(TouchDragTest, AFingerBeginningWhileReleasedIsTrackedInstead) {
    touch(1, TouchPhase::Began, 100, 100);
    frame();
    touch(1, TouchPhase::Ended, 100, 100);
    frame();
    EXPECT_FALSE(area_.IsPressed);
    EXPECT_EQ(area_.tempFingerId, 1) << "the id stays until another finger begins inside";
    touch(4, TouchPhase::Began, 50, 60);
    frame();
    EXPECT_EQ(area_.tempFingerId, 4);
    // Both drag points restart at the new finger's position, so nothing is carried over from
    // finger 1, which went down at (100, 100).
    EXPECT_EQ(area_.controllerPositionTemp, Vector2(50, 60));
    EXPECT_EQ(area_.controllerPositionNext, Vector2(50, 60));
}

// The rest point covers a share of 3 * deltaTime of the remaining gap each frame. The area's
// centre is (200, 400), so from zero the first step is 200 and 400 times that share.
TEST_F(TouchDragTest, TheKnobRestsWhereItEasesTowardsTheCentre) {
    area_.buttonPositionInitial = Vector2::zero();
    frame();
    const float step = Time::deltaTime() * 3;
    EXPECT_NEAR(area_.buttonPositionInitial.x, 200 * step, 1e-3);
    EXPECT_NEAR(area_.buttonPositionInitial.y, 400 * step, 1e-3);
    // Saved before the next frame because Draw() places the knob at the rest point first and eases
    // that point on afterwards; the knob is thus one step behind.
    const Vector2 rest = area_.buttonPositionInitial;
    frame();
    EXPECT_EQ(area_.buttonPosition, rest) << "with no finger the knob sits at its rest point";
}

// ---- the bridge -------------------------------------------------------------------

class AimBridgeTest : public TouchAreaTest {
protected:
    AimBridgeTest() {
        GameObject& turret = make("Turret");
        // The turret stays inactive until both components exist and the aim area is configured, so
        // the bridge starts with its final settings and can find the rotation controller beside
        // it.
        turret.setActive(false);
        bridge_ = &turret.addComponent<InputControllerMobile>();
        aiming_ = &turret.addComponent<RotationController>();
        bridge_->touchAim.Position = TouchPosition::TopLeft;
        bridge_->touchAim.ButtonArea = {0, 0, 800, 800};
        turret.setActive(true);
        frames(1);
    }
    InputControllerMobile* bridge_ = nullptr;
    RotationController* aiming_ = nullptr;
};

TEST_F(AimBridgeTest, TheDragBecomesTheTurretsInputWithUpPositive) {
    EXPECT_EQ(bridge_->RController.get(), aiming_) << "the turret on the same object";
    touch(0, TouchPhase::Began, 400, 400);
    frames(1);
    touch(0, TouchPhase::Moved, 420, 380);  // right and up the screen
    frames(1);
    // The GUI drag is (20, -20); the bridge flips y and scales by 0.05, giving (1, 1).
    EXPECT_EQ(aiming_->mouseDirection, Vector2(20 * 0.05f, 20 * 0.05f));
    frames(1);
    // The finger is held still, so the halving drag shows through the bridge: 10 * 0.05 = 0.5 on
    // each axis.
    EXPECT_EQ(aiming_->mouseDirection, Vector2(10 * 0.05f, 10 * 0.05f));
    EXPECT_GT(aiming_->rotationY, 0.f) << "dragging up looks up";
    EXPECT_GT(aiming_->rotationX, 0.f) << "dragging right looks right";
}

}  // namespace
}  // namespace vt::test
