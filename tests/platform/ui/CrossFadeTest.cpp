// Alpha cross-fades: timing in scaled and unscaled time, replacing a fade,
// inactive objects, and how the alphas multiply into what is drawn.

#include <cmath>

#include "UiTestSupport.h"

namespace vt::test {
namespace {

using CrossFadeTest = UiTest;

// The number of steps is seconds * 60 / timeScale, and the call itself takes the first. One second
// at scale 0.5 needs 120 steps, so 119 frames remain; half a second at scale 2 needs 15, so 14
// remain. With ignoreTimeScale set, the scale drops out of the sum, even when it is 0.
TEST_F(CrossFadeTest, AFadeReachesItsTargetInTheGivenTime) {
    struct Case {
        float seconds, timeScale;
        bool ignoreTimeScale;
        int framesAfterCall;  // frames run after the call until the target holds; -1: never
    };
    // The frame of the call is the first step, so a 1 s fade at 60 frames a
    // second lands 59 frames later.
    for (const Case c : {Case{1, 1, false, 59}, Case{1, 0.5f, false, 119}, Case{0.5f, 2, false, 14},
                         Case{1, 0, false, -1}, Case{1, 0, true, 59}, Case{1, 0.25f, true, 59},
                         Case{0.01f, 1, false, 0}, Case{0.01f, 0, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale << (c.ignoreTimeScale ? " unscaled" : ""));
        restart(1280, 800);
        Image& img = image(canvas(), "Picture");
        Time::setTimeScale(c.timeScale);
        frames(1);
        img.crossFadeAlpha(0, c.seconds, c.ignoreTimeScale);
        // At scale 0 a fade in scaled time makes no progress but is not dropped either: the alpha
        // is still exactly 1 and the fade still counts as running.
        if (c.framesAfterCall < 0) {
            frames(300);
            EXPECT_EQ(img.renderAlpha(), 1.f);
            EXPECT_TRUE(img.isFading());
            continue;
        }
        // A fade of 0.01 s is shorter than one 1/60 s step, so it is over within the call and has
        // no earlier frame to look at.
        if (c.framesAfterCall > 0) {
            frames(c.framesAfterCall - 1);
            EXPECT_GT(img.renderAlpha(), 0.f) << "one frame early";
            // The coarsest case has 15 steps, so one frame early its alpha is about 1/15 = 0.067,
            // which is why the bound is 0.1.
            EXPECT_LT(img.renderAlpha(), 0.1f);
            frames(1);
        }
        EXPECT_EQ(img.renderAlpha(), 0.f);
        EXPECT_FALSE(img.isFading());
    }
}

TEST_F(CrossFadeTest, TheAlphaMovesEvenlyAndMultipliesTheColour) {
    Image& img = image(canvas(), "Picture");
    img.color.a = 0.5f;
    frames(1);
    img.crossFadeAlpha(0, 1, false);
    frames(29);  // 30 of 60 steps
    EXPECT_NEAR(img.renderAlpha(), 0.5f, 1e-4f);
    ASSERT_EQ(ui().drawList().items.size(), 1u);
    // The colour's 0.5 times the fade's 0.5.
    EXPECT_NEAR(ui().drawList().items[0].color.a, 0.25f, 1e-4f);
    EXPECT_EQ(img.alpha(), 0.5f) << "the colour's own alpha is left alone";
}

TEST_F(CrossFadeTest, ANewFadeStartsFromWhereTheOldOneWas) {
    Image& img = image(canvas(), "Picture");
    frames(1);
    img.crossFadeAlpha(0, 1, false);
    frames(29);
    img.crossFadeAlpha(1, 1, false);
    // The old fade had reached 0.5 after 30 steps. The new call takes its own first step at once,
    // covering 1/60 of the remaining 0.5, so the alpha is already about 0.508 with no frame run.
    EXPECT_NEAR(img.renderAlpha(), 0.5f + 0.5f / 60, 1e-4f);
    // One step in the call and 58 here make 59 of 60; the next frame must land on exactly 1.
    frames(58);
    EXPECT_LT(img.renderAlpha(), 1.f);
    frames(1);
    EXPECT_EQ(img.renderAlpha(), 1.f);
}

TEST_F(CrossFadeTest, OnAnInactiveObjectTheAlphaJumps) {
    GameObject& root = canvas();
    Image& img = image(root, "Picture");
    frames(1);
    root.setActive(false);
    // An inactive object gets the target value straight away, and no fade is left behind that
    // could resume once the root is active again.
    img.crossFadeAlpha(0.2f, 1, false);
    EXPECT_EQ(img.renderAlpha(), 0.2f);
    EXPECT_FALSE(img.isFading());
    root.setActive(true);
    frames(5);
    EXPECT_EQ(img.renderAlpha(), 0.2f);
}

TEST_F(CrossFadeTest, DeactivatingStopsAFadeButDisablingDoesNot) {
    struct Case {
        bool deactivate;
        float after;  // alpha 30 frames later
    };
    // Ten steps are done before the switch. Deactivating ends the fade there, so the alpha stays
    // at 1 - 10/60 = 0.833 even after reactivation. A disabled image keeps fading: 10 + 15 + 15 =
    // 40 steps, which leaves 0.333.
    for (const Case c : {Case{true, 1 - 10.f / 60}, Case{false, 1 - 40.f / 60}}) {
        SCOPED_TRACE(c.deactivate ? "deactivated" : "disabled");
        restart(1280, 800);
        Image& img = image(canvas(), "Picture");
        frames(1);
        img.crossFadeAlpha(0, 1, false);
        frames(9);
        if (c.deactivate) img.gameObject().setActive(false);
        else img.setEnabled(false);
        frames(15);
        if (c.deactivate) img.gameObject().setActive(true);
        else img.setEnabled(true);
        frames(15);
        EXPECT_NEAR(img.renderAlpha(), c.after, 1e-4f);
    }
}

TEST_F(CrossFadeTest, GroupAlphasMultiplyDownTheHierarchy) {
    GameObject& root = canvas();
    GameObject& outer = element(root, "Outer");
    outer.addComponent<CanvasGroup>().setAlpha(0.5f);
    GameObject& inner = element(outer, "Inner");
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    innerGroup.setAlpha(0.5f);
    Image& img = image(inner, "Picture");
    img.setRenderAlpha(0.5f);
    frames(1);
    ASSERT_EQ(ui().drawList().items.size(), 1u);
    // Outer group 0.5, inner group 0.5 and the image's render alpha 0.5 multiply to 0.125.
    EXPECT_NEAR(ui().drawList().items[0].color.a, 0.125f, 1e-6f);
    // This cuts the chain above the inner group, so the outer 0.5 drops out and 0.25 remains.
    innerGroup.ignoreParentGroups = true;
    frames(1);
    EXPECT_NEAR(ui().drawList().items[0].color.a, 0.25f, 1e-6f);
}

TEST_F(CrossFadeTest, FadeTargetsDriveTheColoursAlpha) {
    Image& img = image(canvas(), "Picture");
    AlphaTarget& target = img;
    // Through the AlphaTarget interface the value goes to the colour, not to the render alpha that
    // cross-fades move, so the two can be driven independently.
    target.setAlpha(0.3f);
    EXPECT_EQ(img.color.a, 0.3f);
    EXPECT_EQ(img.renderAlpha(), 1.f);
}

}  // namespace
}  // namespace vt::test
