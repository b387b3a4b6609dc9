// Image shapes in the draw list (headless): the item carries the shape, the
// whole rect it is laid out in, and its radius and thickness in screen pixels;
// hits still take the whole rect.

#include <limits>

#include "UiTestSupport.h"

namespace vt::test {

namespace {

using ImageShapeTest = UiTest;

// One image serves all the cases, and each pass rewrites the fields a case names, so nothing
// carries over from the case before.
TEST_F(ImageShapeTest, TheDrawItemCarriesTheShapeInScreenPixels) {
    struct Case {
        const char* what;
        ImageShape shape;
        float cornerRadius, thickness;
        Vector2 scale;  // the element's local scale
        FillMethod method;
        int origin;
        float fill;
        Rect rect, shapeRect;  // the canvas is drawn at twice its reference size
        float radius, width;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The default 100 × 50 element at two pixels per unit is 200 × 100 around (640, 400), hence
    // (540, 350). Scaled by 0.5 and 2 it becomes 100 × 200, and its radius takes the smaller
    // factor: 12 · 2 · 0.5 = 12. A bottom fill of 0.25 keeps 25 of the 100 pixel rows, from y =
    // 350 + 75 = 425, while shapeRect stays whole.
    const Case cases[] = {
        {"star at the canvas scale", ImageShape::Star, 12, 6, {1, 1}, FillMethod::Horizontal, 0, 1,
         {540, 350, 200, 100}, {540, 350, 200, 100}, 24, 12},
        {"an uneven scale takes its smaller factor", ImageShape::RoundedRect, 12, 6, {0.5f, 2}, FillMethod::Horizontal, 0, 1,
         {590, 300, 100, 200}, {590, 300, 100, 200}, 12, 6},
        {"a mirrored element keeps its sizes", ImageShape::Ring, 10, 4, {-1, 1}, FillMethod::Horizontal, 0, 1,
         {540, 350, 200, 100}, {540, 350, 200, 100}, 20, 8},
        {"negative and NaN sizes are none", ImageShape::Chevron, -5, nan, {1, 1}, FillMethod::Horizontal, 0, 1,
         {540, 350, 200, 100}, {540, 350, 200, 100}, 0, 0},
        {"a fill from the right cuts the rect, not the shape", ImageShape::RoundedRect, 12, 6, {1, 1},
         FillMethod::Horizontal, 1, 0.5f, {640, 350, 100, 100}, {540, 350, 200, 100}, 24, 12},
        {"a fill from the bottom too", ImageShape::Circle, 12, 6, {1, 1}, FillMethod::Vertical, 0, 0.25f,
         {540, 425, 200, 25}, {540, 350, 200, 100}, 24, 12},
        {"a plain rect", ImageShape::Rect, 12, 6, {1, 1}, FillMethod::Horizontal, 0, 1, {540, 350, 200, 100},
         {540, 350, 200, 100}, 24, 12},
    };
    GameObject& root = canvas();
    root.getComponent<Canvas>()->referenceResolution = {640, 400};  // on the 1280×800 screen: two pixels each
    Image& img = image(root, "Badge");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        img.shape = c.shape;
        img.cornerRadius = c.cornerRadius;
        img.thickness = c.thickness;
        img.transform().setLocalScale({c.scale.x, c.scale.y, 1});
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.setFillAmount(c.fill);
        // The checks read the draw list, which takes up the new fields when a frame runs.
        frames(1);
        // A fatal check, because the next line indexes the first item.
        ASSERT_EQ(ui().drawList().items.size(), 1u);
        const DrawItem& d = ui().drawList().items[0];
        EXPECT_EQ(d.shape, c.shape);
        EXPECT_EQ(d.rect, c.rect);
        EXPECT_EQ(d.shapeRect, c.shapeRect);
        EXPECT_FLOAT_EQ(d.cornerRadius, c.radius);
        EXPECT_FLOAT_EQ(d.thickness, c.width);
    }
}

TEST_F(ImageShapeTest, ShapesComeFromSceneFields) {
    Image& img = image(canvas(), "Star");
    // Sets the field by name from the string a scene would hold, so the enum name is parsed on the
    // way rather than assigned in C++.
    img.type().field("shape")->set(img, std::string("star"), liveScene());
    EXPECT_EQ(img.shape, ImageShape::Star);
    frames(1);
    ASSERT_EQ(ui().drawList().items.size(), 1u);
    EXPECT_EQ(ui().drawList().items[0].shape, ImageShape::Star);
}

TEST_F(ImageShapeTest, AShapedButtonTakesHitsOverItsWholeRect) {
    Button& b = button(canvas(), "StarButton");  // 100 × 50
    b.gameObject().getComponent<Image>()->shape = ImageShape::Star;
    // The rect reaches 50 × 25 from its centre, so this point lies 3 pixels inside the right edge
    // and 2 inside the top; y grows upwards here.
    tap(centreOf(b.gameObject()) + Vector2(47, 23));  // the rect's corner, well outside the star
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:StarButton"});
}

}  // namespace
}  // namespace vt::test
