// The scroll strip: a drag moves its content within the limits at the
// canvas's scale, a press that barely moves still clicks, a drag does not,
// what covers the strip keeps its presses, and the arrows glide by a step.

#include "UiTestSupport.h"

namespace vt::test {
namespace {

class ScrollStripTest : public UiTest {
protected:
    // A 1000 x 300 strip in the middle of the canvas with a 3000-wide
    // content row and a button on it.
    void build() {
        root_ = &canvas();
        GameObject& area = element(*root_, "Strip", {}, {1000, 300});
        strip_ = &area.addComponent<ScrollStrip>();
        GameObject& row = element(area, "Content", {}, {3000, 280});
        strip_->content = row.getComponent<RectTransform>();
        strip_->minX = -2000;
        strip_->maxX = 0;
        card_ = &button(row, "Card", {0, 0}, {200, 200});
        frames(1);
    }
    float x() const { return strip_->position(); }

    // Finger 0 goes down at `from`, moves by `by` in `steps` frames, stays
    // there for `hold` frames and lifts.
    void drag(Vector2 from, Vector2 by, int steps = 10, int hold = 0) {
        touch(0, TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) touch(0, TouchPhase::Moved, from + by * (static_cast<float>(i) / steps));
        frames(hold);
        touch(0, TouchPhase::Ended, from + by);
    }

    GameObject* root_ = nullptr;
    ScrollStrip* strip_ = nullptr;
    Button* card_ = nullptr;
};

TEST_F(ScrollStripTest, ADragMovesTheContentAtTheCanvasScaleWithinTheLimits) {
    struct Case {
        int width, height;
        float dragPixels;
        float expected;  // content x once the finger lifts
    };
    // At 640 x 400 a screen pixel is two reference pixels.
    for (const Case c : {Case{1280, 800, -300, -300}, Case{640, 400, -150, -300}, Case{1280, 800, 200, 0},
                         Case{640, 400, -1500, -2000}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " drag " << c.dragPixels);
        restart(c.width, c.height);
        build();
        // Held still before the lift, so that it does not glide on.
        drag(centreOf(strip_->gameObject()) + Vector2(0, 120.f * c.height / 800), {c.dragPixels, 0}, 20, 15);
        frames(30);
        EXPECT_NEAR(x(), c.expected, 0.5f);
        EXPECT_FLOAT_EQ(strip_->content->transform().localPosition().y, 0.f);
        EXPECT_TRUE(uiTrace().empty());
    }
}

TEST_F(ScrollStripTest, APressThatBarelyMovesClicksAndADragDoesNot) {
    build();
    const Vector2 onCard = centreOf(card_->gameObject());
    drag(onCard, {8, 3}, 4);  // under the 12-pixel threshold
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Card"});
    EXPECT_NEAR(x(), 0.f, 0.01f) << "a press that stays a click does not scroll";

    uiTrace().clear();
    drag(onCard, {-60, 0}, 6);
    EXPECT_TRUE(uiTrace().empty()) << "the drag started on the button but is no click";
    EXPECT_LT(x(), -40.f);

    // Dragged away and back to where it started: still no click.
    uiTrace().clear();
    touch(0, TouchPhase::Began, centreOf(card_->gameObject()));
    touch(0, TouchPhase::Moved, centreOf(card_->gameObject()) + Vector2(-40, 0));
    touch(0, TouchPhase::Moved, centreOf(card_->gameObject()) + Vector2(40, 0));
    touch(0, TouchPhase::Ended, centreOf(card_->gameObject()) + Vector2(40, 0));
    EXPECT_TRUE(uiTrace().empty());
}

TEST_F(ScrollStripTest, WhatCoversTheStripKeepsItsPresses) {
    build();
    Button& popUp = button(*root_, "PopUp", {0, 0}, {400, 250});  // drawn over the strip
    frames(1);
    drag(centreOf(popUp.gameObject()), {-300, 0});
    EXPECT_NEAR(x(), 0.f, 0.01f);
    EXPECT_EQ(uiTrace(), std::vector<std::string>{}) << "released away from the pop-up: no click either";

    uiTrace().clear();
    drag(centreOf(strip_->gameObject()) + Vector2(450, 0), {-300, 0});  // beside the pop-up, on the strip
    EXPECT_LT(x(), -250.f);
    drag({centreOf(strip_->gameObject()).x, 20}, {-300, 0});  // below the strip
    EXPECT_TRUE(uiTrace().empty());
}

TEST_F(ScrollStripTest, AFlickGlidesOnSlowsDownAndStopsAtTheLimit) {
    build();
    drag(centreOf(strip_->gameObject()) + Vector2(0, 120), {-200, 0}, 4);  // 50 pixels a frame
    const float atLift = x();
    frames(10);
    const float later = x();
    EXPECT_LT(later, atLift - 20.f) << "it glides on after the lift";
    frames(600);
    const float settled = x();
    frames(60);
    EXPECT_FLOAT_EQ(x(), settled) << "and comes to rest";
    EXPECT_GE(settled, -2000.f);
    EXPECT_FALSE(strip_->isMoving());

    // A flick far past the end stops on it.
    drag(centreOf(strip_->gameObject()) + Vector2(0, 120), {-600, 0}, 3);
    frames(600);
    EXPECT_FLOAT_EQ(x(), -2000.f);
}

TEST_F(ScrollStripTest, TheArrowsGlideByAStepAndStopAtTheLimits) {
    build();
    strip_->step = 600;
    strip_->ScrollRight();
    frames(2);
    EXPECT_LT(x(), 0.f);
    EXPECT_GT(x(), -600.f) << "it glides, it does not jump";
    strip_->ScrollRight();  // a second press before the first glide ends goes a step further
    frames(120);
    EXPECT_FLOAT_EQ(x(), -1200.f);
    strip_->ScrollRight();
    strip_->ScrollRight();
    frames(120);
    EXPECT_FLOAT_EQ(x(), -2000.f);
    strip_->ScrollLeft();
    frames(120);
    EXPECT_FLOAT_EQ(x(), -1400.f);
    strip_->jumpTo(500);
    EXPECT_FLOAT_EQ(x(), 0.f) << "clamped";
}

}  // namespace
}  // namespace vt::test
