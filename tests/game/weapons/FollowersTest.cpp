// The small followers of the view: the upright crosshair, the body and
// cursor segments copying the turning rig, and the object turned by the
// pointer's movement.

#include "game/weapons/BodyRotateSegment.h"
#include "game/weapons/CrossHairRotation.h"
#include "game/weapons/CursorRotationSegment.h"
#include "game/weapons/ObjectRotateWithMouse.h"
#include "game/weapons/RotationController.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Checks components that derive a rotation from something else: a parent, a camera rig or the
// pointer. Each test builds a few bare objects, runs a frame so the component can find what it
// follows, changes the source and runs another frame before comparing. The comparison is therefore
// with the source's rotation as set before the last frame.
class FollowersTest : public GameTest {};

TEST_F(FollowersTest, TheCrosshairLosesItsRollWhateverItsParentDoes) {
    GameObject& parent = make("Rig");
    parent.transform().setLocalEulerAngles({0, 0, 35});
    GameObject& cross = make("CrossHair", &parent);
    // Pitch and yaw without roll, so the roll to be removed comes from the parent's 35 degrees.
    cross.transform().setLocalEulerAngles({10, 20, 0});
    cross.addComponent<CrossHairRotation>();
    frames(1);
    EXPECT_NEAR(cross.transform().eulerAngles().z, 0, 1e-3);
    // Turning about the forward axis leaves that axis in place, so the direction must equal the
    // parent's rotation times the local one.
    EXPECT_EQ(cross.transform().forward(), (parent.transform().rotation() * Quaternion::euler(10, 20, 0)) * Vector3::forward())
        << "where it points is kept";
}

// Turret / Rig / "Camera", and a segment that follows the rig.
class SegmentTest : public FollowersTest {
protected:
    // The object name "Camera" matters, since the segments look it up by name. The nesting matters
    // too: the rig is its parent and the turret its grandparent.
    SegmentTest() {
        GameObject& turretObject = make("Turret");
        turret_ = &turretObject.addComponent<RotationController>();
        rig_ = &make("Rig", &turretObject);
        camera_ = &make("Camera", rig_).addComponent<Camera>();
        segment_ = &make("Spine");
    }
    RotationController* turret_ = nullptr;
    GameObject* rig_ = nullptr;
    Camera* camera_ = nullptr;
    GameObject* segment_ = nullptr;
};

TEST_F(SegmentTest, TheBodySegmentCopiesTheRigAfterEachFrame) {
    auto& body = make("Gunner").addComponent<BodyRotateSegment>();
    body.rotateSegment = &segment_->transform();
    // The first frame lets the component find the camera; the rig is turned after that.
    frames(1);
    EXPECT_EQ(body.cam.get(), camera_);
    rig_->transform().setLocalEulerAngles({-12, 25, 0});
    frames(1);
    // Local rotation is copied to local rotation, so the segment needs no matching parent.
    EXPECT_EQ(segment_->transform().localRotation(), Quaternion::euler(-12, 25, 0));
}

TEST_F(SegmentTest, TheCursorSegmentAlsoFindsTheTurretTwoLevelsAboveTheCamera) {
    auto& cursor = make("Cursor").addComponent<CursorRotationSegment>();
    cursor.rotateSegment = &segment_->transform();
    frames(1);
    EXPECT_EQ(cursor.cam.get(), camera_);
    EXPECT_EQ(cursor.rotationController.get(), turret_);
    rig_->transform().setLocalEulerAngles({5, 350, 0});
    frames(1);
    EXPECT_EQ(segment_->transform().localRotation(), Quaternion::euler(5, 350, 0));
}

TEST_F(FollowersTest, WithoutACameraObjectTheSegmentStaysAndSaysWhy) {
    GameObject& segment = make("Spine");
    // A turned start pose tells "left alone" from "reset to zero".
    segment.transform().setLocalEulerAngles({0, 40, 0});
    auto& body = make("Gunner").addComponent<BodyRotateSegment>();
    body.rotateSegment = &segment.transform();
    // Three frames but one log line: the complaint must not repeat every frame.
    frames(3);
    EXPECT_EQ(segment.transform().localRotation(), Quaternion::euler(0, 40, 0));
    EXPECT_EQ(logCount("no camera on an object named \"Camera\""), 1);
}

TEST_F(FollowersTest, ThePointersMovementTurnsTheObjectInWorldSpace) {
    GameObject& object = make("Model");
    auto& turner = object.addComponent<ObjectRotateWithMouse>();
    frames(1);
    // Puts the pointer at a known place, so the next move has a delta of exactly 30 and -10.
    Input::injectPointerMove({100, 100});
    frames(1);
    const Quaternion before = object.transform().rotation();
    Input::injectPointerMove({130, 90});  // 30 right, 10 down
    frames(1);
    // Read after the frame, so it is the time step the component has just used.
    const float step = turner.RotationSpeed * Time::deltaTime();
    // Sideways movement goes into the x angle and vertical movement into y. Multiplying on the
    // left applies the turn about the world's axes; on the right it would be about the object's
    // own.
    const Quaternion expected = Quaternion::euler(30 * step, -10 * step, 0) * before;
    EXPECT_EQ(object.transform().rotation(), expected);
}

}  // namespace
}  // namespace vt::test
