// The full-screen cover: stretched over the screen, faded in when its page
// starts and out on request, linearly in the set times.

#include "game/shell/BgFade.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Places a cover on a canvas and follows its alpha through both fades. The BgFade gets its cover
// and times while its object is off, because its start, which follows the switch-on, already uses
// them.
class HudBgFadeTest : public GameTest {
protected:
    HudBgFadeTest() {
        GameObject& canvas = make("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& fadeObject = make("BgFadeObj", &canvas);
        cover_ = &fadeObject.addComponent<Image>();
        // Neither the screen's size nor its origin, so the span checks pass only if start really
        // stretches the cover.
        cover_->rectTransform().sizeDelta = {200, 100};
        cover_->rectTransform().anchoredPosition = {30, 40};
        fadeObject.setActive(false);
        fade_ = &fadeObject.addComponent<BgFade>();
        fade_->fadeBg = cover_;
        fade_->fadeInTime = 1;
        fade_->fadeOutTime = 0.5f;
        fadeObject.setActive(true);
        frames(1);  // start: stretch and fade in
    }

    BgFade* fade_ = nullptr;
    Image* cover_ = nullptr;
};

TEST_F(HudBgFadeTest, OnStartTheCoverSpansTheScreenAndFadesInLinearly) {
    EXPECT_EQ(BgFade::mee.get(), fade_);
    const Rect onScreen = cover_->rectTransform().screenRect();
    EXPECT_NEAR(onScreen.width, 1280, 0.5f);
    EXPECT_NEAR(onScreen.height, 800, 0.5f);
    EXPECT_NEAR(onScreen.x, 0, 0.5f);
    EXPECT_NEAR(onScreen.y, 0, 0.5f);

    advance(0.5);
    EXPECT_NEAR(cover_->alpha(), 0.5f, 0.03f) << "half way in half the time";
    advance(0.55);
    EXPECT_EQ(cover_->alpha(), 0.f);
}

TEST_F(HudBgFadeTest, FadeOutCoversTheScreenInItsOwnTime) {
    // Outlasts the 1 s fade-in, so the fade-out begins at alpha 0. Then 0.25 s of its 0.5 s gives
    // 0.5, and 0.55 s is past its end.
    advance(1.1);
    fade_->FadeOut();
    advance(0.25);
    EXPECT_NEAR(cover_->alpha(), 0.5f, 0.05f);
    advance(0.3);
    EXPECT_EQ(cover_->alpha(), 1.f);
}

// Fades are asked for twice with no fadeBg, yet one warning is expected in all. The bare BgFade
// also takes over mee from the fixture's.
TEST_F(HudBgFadeTest, WithoutACoverItWarnsAndDoesNothing) {
    GameObject& bare = make("Bare");
    bare.setActive(false);
    auto& fade = bare.addComponent<BgFade>();
    bare.setActive(true);
    frames(1);
    fade.FadeOut();
    fade.FadeIn();
    frames(2);
    EXPECT_EQ(BgFade::mee.get(), &fade);
    EXPECT_EQ(logCount("no cover to fade"), 1);
}

}  // namespace
}  // namespace vt::test
