// Rect layout: anchors, pivots, nesting, transform offsets and scale, and
// the canvas scale at different screen sizes.

#include <cmath>

#include "UiTestSupport.h"

namespace vt::test {
namespace {

using LayoutTest = UiTest;

TEST_F(LayoutTest, CanvasScaleFollowsWidthAndHeightGeometrically) {
    struct Case {
        float w, h, match, scale;
    };
    // Each side's ratio to the reference is raised to its share and the two are multiplied: 2560 ×
    // 800 at match 0.5 gives 2^0.5 · 1^0.5 = √2, at match 0 the width alone gives 2, at match 1
    // the height alone gives 1. A zero width would make the product 0, so 1 is expected instead.
    for (const Case c : {Case{1280, 800, 0.5f, 1}, Case{2560, 1600, 0.5f, 2}, Case{640, 400, 0.f, 0.5f},
                         Case{2560, 800, 0.f, 2}, Case{2560, 800, 1.f, 1}, Case{2560, 800, 0.5f, std::sqrt(2.f)},
                         Case{1280, 800, 7.f, 1}, Case{0, 800, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(Canvas::scaleFactorFor({1280, 800}, c.match, c.w, c.h), c.scale, 1e-5f);
    }
}

struct Placement {
    const char* what;
    // Anchors and pivot are fractions with y upwards; size is added to the span between the
    // anchors, so a negative one leaves margins.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect atFull;  // GUI rect on 1280×800
    Rect atHalf;  // on 640×400
};

// Stretched: 1280 − 20 = 1260 wide and 800 − 40 = 760 high, centred, which leaves 10 and 20 at the
// edges. Bottom-left: 20 up from the bottom and 50 high, so the GUI top is 800 − 20 − 50 = 730.
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 375, 100, 50}, {295, 187.5f, 50, 25}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 730, 100, 50}, {5, 365, 50, 25}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 20, 100, 50}, {585, 10, 50, 25}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 760}, {5, 10, 630, 380}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 0, 1280, 100}, {0, 0, 640, 50}},
    {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {640, 400, 100, 50}, {320, 200, 50, 25}},
};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectsAtTwoScreenSizes) {
    for (const bool half : {false, true}) {
        // The restart makes a new engine, so the canvas has to be built after it, once per screen
        // size.
        restart(half ? 640 : 1280, half ? 400 : 800);
        GameObject& root = canvas();
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(std::string(p.what) + (half ? " at 640x400" : " at 1280x800"));
            auto& rt = engine().createObject(p.what, &root.transform()).addComponent<RectTransform>();
            rt.anchorMin = p.anchorMin;
            rt.anchorMax = p.anchorMax;
            rt.pivot = p.pivot;
            rt.anchoredPosition = p.position;
            rt.sizeDelta = p.size;
            const Rect expected = half ? p.atHalf : p.atFull;
            EXPECT_EQ(rt.screenRect(), expected);
            // The same rect measured from the bottom of the screen: for the bottom-left corner,
            // 800 − 730 − 50 = 20.
            EXPECT_EQ(rt.screenRectBottomLeft(), expected.flippedY(half ? 400.f : 800.f));
        }
    }
}

TEST_F(LayoutTest, CornerElementsKeepTheirScaledDistanceOnAWiderScreen) {
    restart(1920, 800);
    GameObject& root = canvas();
    const float s = root.getComponent<Canvas>()->scaleFactor();
    ASSERT_NEAR(s, std::sqrt(1.5f), 1e-5f);
    auto& rt = *element(root, "corner").getComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.anchoredPosition = {-10, -20};
    // The scale applies to the margin as well as the size: 10 + 100 units from the right edge for
    // x, 20 from the top for y.
    EXPECT_EQ(rt.screenRect(), Rect(1920 - 110 * s, 20 * s, 100 * s, 50 * s));
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentsRect) {
    GameObject& root = canvas();
    GameObject& panel = element(root, "Panel");  // (590, 375, 100, 50)
    auto& child = *element(panel, "Child").getComponent<RectTransform>();
    child.anchorMin = child.anchorMax = child.pivot = {0, 0};
    child.anchoredPosition = {5, 5};
    child.sizeDelta = {10, 10};
    // The panel's bottom edge is at 375 + 50 = 425, so a 10-high child 5 above it starts at 425 −
    // 5 − 10 = 410.
    EXPECT_EQ(child.screenRect(), Rect(595, 410, 10, 10));
    EXPECT_EQ(child.rect(), Rect(0, 0, 10, 10));

    auto& fill = *element(panel, "Fill").getComponent<RectTransform>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0.5f, 1};
    fill.sizeDelta = {0, 0};
    EXPECT_EQ(fill.screenRect(), Rect(590, 375, 50, 50));
    // rect() is measured from the pivot, here the centre of the 50 × 50 area; the child above has
    // its pivot in its corner and so starts at 0.
    EXPECT_EQ(fill.rect(), Rect(-25, -25, 50, 50));
}

TEST_F(LayoutTest, TransformPositionOffsetsAndScaleGrowsAboutThePivot) {
    GameObject& root = canvas();
    GameObject& panel = element(root, "Panel");
    // y points up here, so −40 moves the panel down: 375 + 40 = 415 in GUI terms.
    panel.transform().setLocalPosition({30, -40, 0});
    EXPECT_EQ(panel.getComponent<RectTransform>()->screenRect(), Rect(620, 415, 100, 50));

    // Back to the start, so that the next checks see the scale alone.
    panel.transform().setLocalPosition({});
    panel.transform().setLocalScale({2, 2, 1});
    auto& child = *element(panel, "Child").getComponent<RectTransform>();
    child.anchorMin = child.anchorMax = child.pivot = {0, 0};
    child.anchoredPosition = {5, 5};
    child.sizeDelta = {10, 10};
    EXPECT_EQ(panel.getComponent<RectTransform>()->screenRect(), Rect(540, 350, 200, 100));
    // The doubled panel ends at y = 350 + 100 = 450; the child's offset and size double too, so
    // its top is 450 − 10 − 20 = 420.
    EXPECT_EQ(child.screenRect(), Rect(550, 420, 20, 20));
}

TEST_F(LayoutTest, DrawListFollowsTheLayoutAfterAFrame) {
    GameObject& root = canvas();
    Image& img = image(root, "Box", {100, 0});
    frames(1);
    ASSERT_EQ(ui().drawList().items.size(), 1u);
    EXPECT_EQ(ui().drawList().items[0].rect, Rect(690, 375, 100, 50));
    img.rectTransform().anchoredPosition = {0, 0};
    frames(1);
    EXPECT_EQ(ui().drawList().items[0].rect, Rect(590, 375, 100, 50));
}

TEST_F(LayoutTest, ANestedCanvasIsAnElementOfItsParentCanvas) {
    restart(640, 400);
    GameObject& root = canvas();
    GameObject& inner = element(root, "Inner");
    inner.addComponent<Canvas>().sortingOrder = 99;
    image(inner, "Box", {}, {20, 20});
    frames(1);
    EXPECT_FALSE(inner.getComponent<Canvas>()->isRootCanvas());
    ASSERT_EQ(ui().drawList().items.size(), 1u);
    // The parent's 0.5 applies once: 20 units become 10 pixels around (320, 200). Halved again by
    // the inner canvas, the box would be 5.
    EXPECT_EQ(ui().drawList().items[0].rect, Rect(315, 195, 10, 10));
}

}  // namespace
}  // namespace vt::test
