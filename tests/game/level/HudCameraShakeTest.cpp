// The camera shake: offsets within the amount round the rest position, the
// duration running down, a new request replacing the old, and the rest
// position taken on every switch-on.

#include "game/level/CameraShakeNew.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class HudCameraShakeTest : public GameTest {
protected:
    HudCameraShakeTest() {
        GameObject& rig = make("Rig");
        camera_ = &make("Main Camera", &rig);
        camera_->transform().setLocalPosition(rest_);
        shake_ = &camera_->addComponent<CameraShakeNew>();
        frames(1);
    }

    Vector3 position() const { return camera_->transform().localPosition(); }

    const Vector3 rest_{1, 2, 3};
    GameObject* camera_ = nullptr;
    CameraShakeNew* shake_ = nullptr;
};

TEST_F(HudCameraShakeTest, AShakeStaysWithinItsAmountAndReturnsToRest) {
    EXPECT_EQ(shake_->originalPos, rest_);
    shake_->shakeDuration = 0.5f;
    shake_->shakeAmount = 0.05f;
    bool moved = false;
    for (int i = 0; i < 25; ++i) {
        frames(1);
        EXPECT_LE(Vector3::distance(position(), rest_), 0.05f + 1e-5f);
        moved = moved || !(position() == rest_);
    }
    EXPECT_TRUE(moved);
    advance(0.2);  // 0.5 s have run down
    EXPECT_EQ(shake_->shakeDuration, 0.f);
    EXPECT_EQ(position(), rest_);
}

TEST_F(HudCameraShakeTest, TheDecreaseFactorSpeedsTheRunDown) {
    shake_->shakeDuration = 1;
    shake_->decreaseFactor = 2;  // a tank's shell: 1 s of shake over half a second
    advance(0.45);
    EXPECT_GT(shake_->shakeDuration, 0.f);
    advance(0.1);
    EXPECT_EQ(shake_->shakeDuration, 0.f);
    EXPECT_EQ(position(), rest_);
}

TEST_F(HudCameraShakeTest, ANewRequestReplacesTheRemainingDuration) {
    shake_->shakeDuration = 2;
    advance(0.5);
    shake_->shakeDuration = 0.2f;  // a shorter shake cuts the long one short
    shake_->shakeAmount = 0.01f;
    advance(0.3);
    EXPECT_EQ(shake_->shakeDuration, 0.f);
    EXPECT_EQ(position(), rest_);
}

TEST_F(HudCameraShakeTest, SwitchingOnTakesTheCameraWhereItIsAsRest) {
    shake_->setEnabled(false);
    const Vector3 moved{0, 0, 5.75f};
    camera_->transform().setLocalPosition(moved);
    shake_->setEnabled(true);
    EXPECT_EQ(shake_->originalPos, moved);
    shake_->shakeDuration = 0.1f;
    advance(0.2);
    EXPECT_EQ(position(), moved);
}

TEST_F(HudCameraShakeTest, ASetCameraTransformIsShakenInsteadOfItsOwn) {
    GameObject& other = make("Other");
    other.transform().setLocalPosition({7, 0, 0});
    GameObject& holder = make("Shaker");
    holder.setActive(false);
    auto& shake = holder.addComponent<CameraShakeNew>();
    shake.camTransform = &other.transform();
    holder.setActive(true);
    EXPECT_EQ(shake.originalPos, Vector3(7, 0, 0));
    shake.shakeDuration = 0.3f;
    frames(1);
    EXPECT_LE(Vector3::distance(other.transform().localPosition(), {7, 0, 0}), 0.7f + 1e-5f);
    EXPECT_EQ(holder.transform().localPosition(), Vector3::zero());
}

}  // namespace
}  // namespace vt::test
