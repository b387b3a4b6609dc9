// The victory overlay: shown by the level controller, its bars slide in and
// its title shrinks in, and it stays on screen.

#include "game/level/VictoryAnimations.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class OverlayVictoryTest : public GameTest {
protected:
    OverlayVictoryTest() {
        overlay_ = &make("VictoryOverlay");
        top_ = &make("ImageTop", overlay_);
        bottom_ = &make("ImageBottom", overlay_);
        title_ = &make("VictoryTitle", overlay_);
        top_->transform().setLocalPosition({10, 300, 0});
        bottom_->transform().setLocalPosition({-10, -300, 0});
        overlay_->setActive(false);  // hidden until the level is won
        auto& v = overlay_->addComponent<VictoryAnimations>();
        v.imageTop = top_;
        v.imageBottom = bottom_;
        v.victoryTitle = title_;
        frames(1);
    }

    GameObject* overlay_ = nullptr;
    GameObject* top_ = nullptr;
    GameObject* bottom_ = nullptr;
    GameObject* title_ = nullptr;
};

TEST_F(OverlayVictoryTest, WhenShownItsPartsAnimateInAndItStaysShown) {
    overlay_->setActive(true);  // the level controller's CallVictoryAnimation
    frames(1);
    EXPECT_TRUE(overlay_->activeSelf());
    EXPECT_FLOAT_EQ(top_->transform().localPosition().x, -800);
    EXPECT_FLOAT_EQ(bottom_->transform().localPosition().x, 900);
    EXPECT_FLOAT_EQ(top_->transform().localPosition().y, 300) << "only x slides";
    EXPECT_NEAR(title_->transform().localScale().x, 2.5f, 0.1f);
    EXPECT_FLOAT_EQ(title_->transform().localScale().z, 1) << "only x and y scale";

    advance(0.45);  // the bars wait 0.5 s
    EXPECT_FLOAT_EQ(top_->transform().localPosition().x, -800);
    advance(0.6);
    EXPECT_EQ(top_->transform().localPosition(), Vector3(10, 300, 0));
    EXPECT_EQ(bottom_->transform().localPosition(), Vector3(-10, -300, 0));
    EXPECT_EQ(title_->transform().localScale(), Vector3::one());
    EXPECT_TRUE(overlay_->activeInHierarchy());
}

}  // namespace
}  // namespace vt::test
