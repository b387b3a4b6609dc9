// Fill amounts animate the way game code drives them: a value tween feeding
// setFillAmount, in scaled time.

#include "UiTestSupport.h"
#include "platform/tween/Tween.h"

namespace vt::test {
namespace {

using FillTweenTest = UiTest;

// One second of scaled time takes 60 frames at scale 1 and 120 at scale 0.5. Halfway, a linear
// tween to 0.75 is near 0.375, and the bounds of 0.2 and 0.55 leave room for a frame more or less.
TEST_F(FillTweenTest, AFillDrivenByAValueTweenReachesItsTargetInTheGivenTime) {
    struct Case {
        float scale;
        int framesToHalf;  // frames until the tween's 1 s of scaled time is over
    };
    for (const Case c : {Case{1.f, 60}, Case{0.5f, 120}}) {
        GameObject& root = canvas();
        Image& bar = element(root, "Bar").addComponent<Image>();
        bar.setFillAmount(0.f);
        Time::setTimeScale(c.scale);
        // The callback holds a reference to the image, so the image has to outlive the tween; the
        // root is destroyed only after the tween has reached its end.
        Tween::valueTo(bar.gameObject(), 0.f, 0.75f, tweenArgs().time(1.f).ease("linear"),
                       [&bar](float v) { bar.setFillAmount(v); });
        frames(c.framesToHalf / 2);
        EXPECT_GT(bar.fillAmount(), 0.2f);
        EXPECT_LT(bar.fillAmount(), 0.55f);
        frames(c.framesToHalf / 2 + 1);
        EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f) << "time scale " << c.scale;
        Time::setTimeScale(1);
        // This loop does not restart the engine, so the canvas is removed by hand, and one frame
        // is run to complete the removal before the next case builds its own.
        destroy(root);
        frames(1);
    }
}

TEST_F(FillTweenTest, AFillTweenStandsStillAtTimeScaleZero) {
    Image& bar = element(canvas(), "Bar").addComponent<Image>();
    bar.setFillAmount(1.f);
    Tween::valueTo(bar.gameObject(), 1.f, 0.f, tweenArgs().time(0.5f), [&bar](float v) { bar.setFillAmount(v); });
    // Ten of the tween's 30 frames pass before the pause. The 60 frames after it are more than the
    // remaining 20 need.
    frames(10);
    const float paused = bar.fillAmount();
    Time::setTimeScale(0);
    frames(100);
    EXPECT_FLOAT_EQ(bar.fillAmount(), paused);
    Time::setTimeScale(1);
    frames(60);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.f);
}

}  // namespace
}  // namespace vt::test
