// Image shapes drawn by the UI pass in a hidden window (run under xvfb-run):
// probe pixels inside and outside each shape on a plain background, with
// fills, sprites and rotation, and the share of its rect each shape covers at
// several sizes. VT_SHAPES_GALLERY=<file.png> also saves that gallery, to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/ui/Ui.h"

namespace vt::test {
namespace {

const Color kShapesBackground(0.05f, 0.1f, 0.35f);
const Color kShapesInk(1.f, 0.2f, 0.1f);

bool shapesNear(Rgb c, Color want) {
    const auto close = [](int got, float w) { return std::abs(got - static_cast<int>(std::lround(w * 255))) < 40; };
    return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
}

class UiShapes : public WindowTest {
protected:
    explicit UiShapes(int width = 320, int height = 200) : width_(width), height_(height) {}
    void SetUp() override {
        // The window is as large as the screen the engine was made with.
        restartEngine();
        WindowTest::SetUp();
        if (IsSkipped()) return;
        canvas_ = &engine().createObject("Canvas");
        canvas_->addComponent<Canvas>().referenceResolution = {static_cast<float>(width_), static_cast<float>(height_)};
        Image& back = place({0, 0}, {static_cast<float>(width_), static_cast<float>(height_)});
        back.color = kShapesBackground;
    }
    void restartEngine() {
        if (width_ == 320 && height_ == 200) return;
        EngineSetup s = setup();
        s.screenWidth = width_;
        s.screenHeight = height_;
        restart(s);
    }
    // An image centred at `centre` (GUI pixels from the top-left of the screen).
    Image& place(Vector2 centre, Vector2 size) {
        GameObject& g = engine().createObject("Shape", &canvas_->transform());
        auto& rt = g.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.anchoredPosition = {centre.x, -centre.y};
        rt.sizeDelta = size;
        if (centre.x == 0 && centre.y == 0) {  // the background: the whole screen
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.sizeDelta = {};
        }
        auto& img = g.addComponent<Image>();
        img.color = kShapesInk;
        img.raycastTarget = false;
        return img;
    }
    RgbaImage step() {
        engine().runFrame();
        return frame();
    }
    int width_, height_;
    GameObject* canvas_ = nullptr;
};

// ---- probes -----------------------------------------------------------------

struct ShapeProbe {
    int x, y;    // from the rect's top-left, GUI pixels
    bool inked;  // true: the shape's colour; false: the background
};

struct ShapeCase {
    const char* name;
    ImageShape shape;
    Vector2 size;  // centred on the 320×200 screen
    float cornerRadius = 12, thickness = 6, rotation = 0;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fill = 1;
    std::vector<ShapeProbe> probes;
};

class ShapeProbes : public UiShapes, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeProbes, InkAndBackgroundWhereTheShapeSaysSo) {
    const ShapeCase& c = GetParam();
    Image& img = place({160, 100}, c.size);
    img.shape = c.shape;
    img.cornerRadius = c.cornerRadius;
    img.thickness = c.thickness;
    img.fillMethod = c.fillMethod;
    img.setFillAmount(c.fill);
    if (c.rotation != 0) img.transform().setLocalEulerAngles({0, 0, c.rotation});
    const RgbaImage shot = step();
    const int left = 160 - static_cast<int>(c.size.x) / 2, top = 100 - static_cast<int>(c.size.y) / 2;
    for (const ShapeProbe& p : c.probes) {
        const Rgb got = pixel(shot, left + p.x, top + p.y);
        EXPECT_TRUE(shapesNear(got, p.inked ? kShapesInk : kShapesBackground))
            << "at (" << p.x << ", " << p.y << ") in the rect: " << got << ", want " << (p.inked ? "ink" : "background");
    }
}

const ShapeCase kShapeCases[] = {
    {"plain_rect_fills_to_its_corners", ImageShape::Rect, {100, 100}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{0, 0, true}, {99, 99, true}, {50, 50, true}}},
    {"circle", ImageShape::Circle, {100, 100}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{50, 50, true}, {50, 2, true}, {2, 50, true}, {97, 50, true}, {3, 3, false}, {10, 10, false}, {96, 96, false}}},
    {"ellipse_fills_a_wide_rect", ImageShape::Circle, {200, 80}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{100, 40, true}, {100, 3, true}, {196, 40, true}, {10, 10, false}, {30, 8, false}}},
    {"rounded_rect", ImageShape::RoundedRect, {100, 100}, 20, 6, 0, FillMethod::Horizontal, 1,
     {{1, 1, false}, {3, 3, false}, {97, 97, false}, {50, 1, true}, {1, 50, true}, {8, 8, true}, {50, 50, true}}},
    // Corners stay circles of the given radius on a 4:1 rect: a stretched
    // corner (80 wide) would leave (22, 1) uncovered.
    {"rounded_rect_stretched_4_to_1", ImageShape::RoundedRect, {240, 60}, 20, 6, 0, FillMethod::Horizontal, 1,
     {{1, 1, false}, {3, 3, false}, {237, 57, false}, {22, 1, true}, {120, 1, true}, {1, 30, true}, {8, 8, true}}},
    {"rounded_rect_radius_clamped_to_half_the_short_side", ImageShape::RoundedRect, {100, 40}, 200, 6, 0,
     FillMethod::Horizontal, 1, {{3, 3, false}, {50, 1, true}, {1, 20, true}, {50, 20, true}, {96, 36, false}}},
    {"ring", ImageShape::Ring, {100, 100}, 12, 12, 0, FillMethod::Horizontal, 1,
     {{50, 50, false}, {50, 20, false}, {50, 5, true}, {5, 50, true}, {94, 50, true}, {50, 94, true}, {3, 3, false}}},
    // The top point, the centre, and between the two upper arms near the rim.
    {"star", ImageShape::Star, {100, 100}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{50, 50, true}, {50, 8, true}, {50, 30, true}, {76, 17, false}, {24, 17, false}, {50, 92, false}, {3, 3, false}}},
    // The keyhole, the body round it, the shackle's top and the gap under it.
    {"lock", ImageShape::Lock, {100, 100}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{50, 63, false}, {25, 63, true}, {75, 63, true}, {50, 92, true}, {50, 4, true}, {50, 26, false},
      {71, 35, true}, {3, 3, false}}},
    {"bolt", ImageShape::Bolt, {100, 100}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{50, 50, true}, {60, 15, true}, {40, 85, true}, {25, 15, false}, {75, 85, false}, {5, 50, false}}},
    {"triangle_points_right", ImageShape::Triangle, {100, 100}, 12, 6, 0, FillMethod::Horizontal, 1,
     {{10, 50, true}, {90, 50, true}, {50, 50, true}, {90, 10, false}, {90, 90, false}, {10, 3, false}}},
    // Turned a quarter counter-clockwise it points up.
    {"triangle_turned_90_points_up", ImageShape::Triangle, {100, 100}, 12, 6, 90, FillMethod::Horizontal, 1,
     {{50, 10, true}, {50, 90, true}, {10, 90, true}, {10, 10, false}, {90, 10, false}, {90, 50, false}}},
    {"chevron", ImageShape::Chevron, {100, 100}, 12, 16, 0, FillMethod::Horizontal, 1,
     {{94, 50, true}, {80, 50, true}, {2, 6, true}, {2, 94, true}, {40, 50, false}, {20, 50, false}, {90, 10, false}}},
    // The fill cuts the shape square and leaves the far end's rounding alone.
    {"rounded_bar_filled_half_from_the_left", ImageShape::RoundedRect, {200, 40}, 20, 6, 0, FillMethod::Horizontal, 0.5f,
     {{1, 1, false}, {1, 20, true}, {96, 2, true}, {96, 37, true}, {104, 20, false}, {150, 20, false}}},
    // Cut and shape turn together about the element's pivot: the filled left
    // half ends up below the centre, not turned about its own middle.
    {"filled_bar_turned_90_turns_about_the_whole_bar", ImageShape::RoundedRect, {200, 40}, 20, 6, 90,
     FillMethod::Horizontal, 0.5f, {{100, 100, true}, {100, 40, true}, {100, -10, false}, {40, 20, false}}},
    {"circle_filled_half_upwards", ImageShape::Circle, {100, 100}, 12, 6, 0, FillMethod::Vertical, 0.5f,
     {{50, 75, true}, {50, 97, true}, {50, 25, false}, {3, 97, false}}},
    // Clockwise from the bottom: the left half of the ring.
    {"ring_filled_half_round", ImageShape::Ring, {100, 100}, 12, 12, 0, FillMethod::Radial360, 0.5f,
     {{5, 50, true}, {95, 50, false}, {50, 50, false}, {3, 3, false}}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeProbes, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- sprites, batching -------------------------------------------------------

TEST_F(UiShapes, ASpriteShowsThroughTheShape) {
    RgbaImage halves{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};  // red | blue
    renderer().setImage("shape-halves", halves);
    Image& img = place({160, 100}, {100, 100});
    img.shape = ImageShape::Circle;
    img.sprite = "shape-halves";
    img.color = Color::white();
    const RgbaImage shot = step();
    EXPECT_TRUE(reddish(pixel(shot, 120, 100))) << pixel(shot, 120, 100);
    EXPECT_TRUE(bluish(pixel(shot, 200, 100))) << pixel(shot, 200, 100);
    EXPECT_TRUE(shapesNear(pixel(shot, 113, 53), kShapesBackground)) << "outside the circle: " << pixel(shot, 113, 53);
}

// Each kind of shape has a shader of its own (a software GL would run every
// kind's code for every pixel of one shared shader), so a run of one kind is
// one draw call, and each further kind adds one at most.
TEST_F(UiShapes, ShapesOfOneKindShareOneDrawCallAndEachKindAddsOneAtMost) {
    place({40, 40}, {40, 40}).shape = ImageShape::Star;
    step();
    const int one = renderer().stats().drawCalls;
    for (int i = 0; i < 6; ++i) place({90.f + 30.f * static_cast<float>(i), 40}, {30, 30}).shape = ImageShape::Star;
    step();
    EXPECT_EQ(renderer().stats().drawCalls, one) << "stars in a row are one batch";
    const ImageShape kinds[] = {ImageShape::Rect,  ImageShape::RoundedRect, ImageShape::Circle,
                                ImageShape::Ring,  ImageShape::Lock,        ImageShape::Bolt,
                                ImageShape::Triangle, ImageShape::Chevron};
    float x = 90;
    for (ImageShape k : kinds) {
        place({x, 120}, {30, 30}).shape = k;
        place({x, 160}, {30, 30}).shape = k;
        x += 30;
    }
    const RgbaImage shot = step();
    EXPECT_LE(renderer().stats().drawCalls, one + static_cast<int>(std::size(kinds)));
    EXPECT_TRUE(shapesNear(pixel(shot, 40, 42), kShapesInk)) << "the first shape still shows";
}

// ---- the gallery --------------------------------------------------------------

class UiShapesGallery : public UiShapes {
protected:
    UiShapesGallery() : UiShapes(960, 640) {}
};

// How much of each rect the shape covers, counted from the frame: the same
// share at every size (the edge is about a pixel wide however large it is).
TEST_F(UiShapesGallery, EachShapeCoversTheSameShareOfItsRectAtEverySize) {
    struct Kind {
        ImageShape shape;
        float share;  // of the rect's area, at a square rect
    };
    // Rounded: 1 - (4 - pi) r² / side². Ring: circle minus the inner circle.
    // Star: the ten-point outline, 5 R r sin 36°, over its 1.902 R × 1.809 R box.
    const Kind kinds[] = {
        {ImageShape::Rect, 1.f},
        {ImageShape::RoundedRect, 0.f},
        {ImageShape::Circle, 0.7854f},
        {ImageShape::Ring, 0.f},
        {ImageShape::Star, 5 * 0.41f * 0.587785f / (1.902113f * 1.809017f)},
        {ImageShape::Lock, -1},
        {ImageShape::Bolt, -1},
        {ImageShape::Triangle, 0.5f},
        {ImageShape::Chevron, -1},
    };
    const float sizes[] = {24, 48, 96};
    const Color inks[] = {Color(1, 0.82f, 0.15f), Color(0.3f, 0.85f, 1), Color(0.2f, 0.62f, 0.28f)};
    struct Placed {
        ImageShape shape;
        float share, size;
        Vector2 centre, plain;  // the plain rect of the same row gives the ink's colour
    };
    std::vector<Placed> placed;
    float y = 60;
    for (size_t s = 0; s < std::size(sizes); ++s) {
        float x = 60;
        for (const Kind& k : kinds) {
            Image& img = place({x, y}, {sizes[s], sizes[s]});
            img.shape = k.shape;
            img.color = inks[s];
            // Parameters in proportion to the size, so the share stays put.
            img.cornerRadius = sizes[s] / 4;
            img.thickness = sizes[s] / 6;
            float share = k.share;
            if (k.shape == ImageShape::RoundedRect) share = 1 - (4 - 3.14159f) / 16;
            if (k.shape == ImageShape::Ring) share = 0.7854f * (1 - (2.f / 3) * (2.f / 3));
            placed.push_back({k.shape, share, sizes[s], {x, y}, {60, y}});
            x += 105;
        }
        y += 110;
    }
    // Bars, stretched shapes, a rotated one and a sprite-free dial, for the eye only.
    Image& bar = place({250, 420}, {400, 48});
    bar.shape = ImageShape::RoundedRect;
    bar.cornerRadius = 24;
    bar.color = Color(0.12f, 0.15f, 0.2f);
    Image& level = place({250, 420}, {400, 48});
    level.shape = ImageShape::RoundedRect;
    level.cornerRadius = 24;
    level.color = Color(0.3f, 0.85f, 1);
    level.setFillAmount(0.62f);
    Image& pill = place({200, 490}, {300, 60});
    pill.shape = ImageShape::RoundedRect;
    pill.cornerRadius = 16;
    pill.color = Color(0.2f, 0.62f, 0.28f);
    RgbaImage gradient{2, 2, {255, 60, 60, 255, 255, 220, 40, 255, 80, 120, 255, 255, 60, 220, 120, 255}};
    renderer().setImage("shapes-gallery-gradient", gradient);
    Image& picture = place({410, 490}, {64, 64});
    picture.shape = ImageShape::Circle;
    picture.sprite = "shapes-gallery-gradient";
    picture.color = Color::white();
    Image& oval = place({640, 605}, {220, 50});
    oval.shape = ImageShape::Ring;
    oval.thickness = 8;
    oval.color = Color(0.78f, 0.8f, 0.85f);
    Image& wide = place({250, 570}, {300, 70});
    wide.shape = ImageShape::Star;
    wide.color = Color(1, 0.82f, 0.15f);
    Image& dial = place({560, 500}, {140, 140});
    dial.shape = ImageShape::Ring;
    dial.thickness = 16;
    dial.color = Color(1, 0.82f, 0.15f);
    dial.fillMethod = FillMethod::Radial360;
    dial.fillOrigin = 2;
    dial.setFillAmount(0.7f);
    Image& tilted = place({720, 500}, {90, 90});
    tilted.shape = ImageShape::Lock;
    tilted.color = Color(0.78f, 0.8f, 0.85f);
    tilted.transform().setLocalEulerAngles({0, 0, 20});
    Image& back = place({860, 500}, {80, 80});
    back.shape = ImageShape::Chevron;
    back.thickness = 14;
    back.color = Color::white();
    back.transform().setLocalEulerAngles({0, 0, 180});
    Image& tall = place({860, 590}, {36, 80});
    tall.shape = ImageShape::Bolt;
    tall.color = Color(0.3f, 0.85f, 1);

    const RgbaImage shot = step();
    if (const char* file = std::getenv("VT_SHAPES_GALLERY")) {
        const ScreenshotResult r = renderer().screenshot(file);
        EXPECT_TRUE(r) << r.error;
    }
    for (const Placed& p : placed) {
        if (p.share < 0) continue;  // the pictures: looked at, not measured
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(p.shape) << " at " << p.size << " px");
        const int half = static_cast<int>(p.size) / 2;
        const int x0 = static_cast<int>(p.centre.x) - half, y0 = static_cast<int>(p.centre.y) - half;
        // Each pixel counts by how far it is from the background to the ink, so soft edges count in part.
        float covered = 0;
        const Rgb bg = pixel(shot, x0 - 4, y0 - 4);
        const Rgb ink = pixel(shot, static_cast<int>(p.plain.x), static_cast<int>(p.plain.y));
        const float span = static_cast<float>(std::abs(ink.r - bg.r) + std::abs(ink.g - bg.g) + std::abs(ink.b - bg.b));
        ASSERT_GT(span, 100) << "ink and background differ";
        for (int y = y0 - 2; y < y0 + 2 * half + 2; ++y)
            for (int x = x0 - 2; x < x0 + 2 * half + 2; ++x) {
                const Rgb c = pixel(shot, x, y);
                covered += static_cast<float>(std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b)) / span;
            }
        EXPECT_NEAR(covered / (p.size * p.size), p.share, 0.03f);
    }
}

}  // namespace
}  // namespace vt::test
