// Image fill amounts and screen-space bar textures with pixel insets.

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "platform/core/Camera.h"
#include "platform/ui/UiCodecs.h"

namespace vt::test {
namespace {

using FillTest = UiTest;
using BarTest = UiTest;

TEST_F(FillTest, FillAmountIsClampedToZeroToOne) {
    Image& img = image(canvas(), "Bar");
    struct Case {
        float set, read;
    };
    // NaN needs its own case because comparisons with it are false, so an ordinary clamp would let
    // it through; it must read back as 0.
    for (const Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1}, Case{-0.2f, 0}, Case{1, 1}, Case{0, 0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.set);
        img.setFillAmount(c.set);
        EXPECT_EQ(img.fillAmount(), c.read);
    }
    // Set through the registry, as a scene or the driver does, it reads back clamped as well.
    img.type().field("fillAmount")->set(img, 4.0, liveScene());
    EXPECT_EQ(img.fillAmount(), 1.f);
}

// The rects count y from the top of the screen, the sprite's uv from its bottom. A vertical fill
// of 0.4 from origin 0 keeps the lowest 20 of 50 pixels: y = 375 + 30 = 405 on screen, but uv 0 to
// 0.4. A horizontal fill of 0.25 from origin 1 keeps the right edge: x = 590 + 75 = 665, with uv
// starting at 0.75.
TEST_F(FillTest, TheFillCutsTheDrawnQuadAndItsSprite) {
    struct Case {
        FillMethod method;
        int origin;
        float fill;
        Rect rect, uv;  // the element sits at (590, 375, 100, 50)
        // Stays 1 for the straight fills, which cut the quad itself. A radial fill leaves the quad
        // and uv whole and hands its fraction on here.
        float radial;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {590, 375, 25, 50}, {0, 0, 0.25f, 1}, 1},
        {FillMethod::Horizontal, 1, 0.25f, {665, 375, 25, 50}, {0.75f, 0, 0.25f, 1}, 1},
        {FillMethod::Vertical, 0, 0.4f, {590, 405, 100, 20}, {0, 0, 1, 0.4f}, 1},
        {FillMethod::Vertical, 1, 0.4f, {590, 375, 100, 20}, {0, 0.6f, 1, 0.4f}, 1},
        {FillMethod::Radial360, 2, 0.3f, {590, 375, 100, 50}, {0, 0, 1, 1}, 0.3f},
        {FillMethod::Horizontal, 0, 1, {590, 375, 100, 50}, {0, 0, 1, 1}, 1},
    };
    Image& img = image(canvas(), "Bar");
    img.sprite = "bar";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " from " << c.origin << " at " << c.fill);
        // The one image serves all cases, so method, origin and amount are all set each time and
        // nothing carries over.
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.setFillAmount(c.fill);
        frames(1);
        ASSERT_EQ(ui().drawList().items.size(), 1u);
        const DrawItem& d = ui().drawList().items[0];
        EXPECT_EQ(d.rect, c.rect);
        EXPECT_EQ(d.uv, c.uv);
        EXPECT_FLOAT_EQ(d.radialFill, c.radial);
        EXPECT_EQ(d.sprite, "bar");
    }
    // An amount of 0 leaves no item in the list at all, rather than a quad of no size.
    img.setFillAmount(0);
    frames(1);
    EXPECT_TRUE(ui().drawList().items.empty());
}

TEST_F(FillTest, HitsTakeTheWholeRectWhateverTheFill) {
    Button& b = button(canvas(), "Gauge");
    auto* img = b.gameObject().getComponent<Image>();
    // Hit-testing goes by the element's rect, not by the part that is drawn, so a nearly empty
    // gauge can still be clicked across its full width.
    img->setFillAmount(0.1f);
    tap(centreOf(b.gameObject()) + Vector2(40, 0));  // on the empty side
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Gauge"});
}

// The object's position is read as a viewport position, with 0 to 1 spanning the screen. The inset
// then adds an offset in pixels (x, y) and gives the size (width, height).
GuiTexture& bar(Engine& e, Vector3 viewport, Rect inset) {
    GameObject& g = e.createObject("HealthBar");
    g.transform().setPosition(viewport);
    auto& t = g.addComponent<GuiTexture>();
    t.texture = "health";
    t.pixelInset = inset;
    return t;
}

TEST_F(BarTest, ABarSitsAtItsViewportPositionOffsetByItsInset) {
    GuiTexture& t = bar(engine(), {0.5f, 0.5f, 0}, {10, 5, 200, 20});
    // x = 0.5 * 1280 + 10 = 650 and y = 0.5 * 800 + 5 = 405, counted from the bottom. Counted from
    // the top, the same bar starts at 800 - 405 - 20 = 375.
    EXPECT_EQ(t.screenRectBottomLeft(), Rect(650, 405, 200, 20));
    EXPECT_EQ(t.screenRect(), Rect(650, 375, 200, 20));
    // hitTest counts y from the bottom: 410 lies within 405 to 425 and 400 lies just below it.
    // Against the top-based rect, 375 to 395, the first point would miss.
    EXPECT_TRUE(t.hitTest({700, 410}));
    EXPECT_FALSE(t.hitTest({700, 400}));

    // Full screen, as a fade cover stretches itself.
    t.transform().setPosition({});
    t.pixelInset = {0, 0, 1280, 800};
    EXPECT_EQ(t.screenRect(), Rect(0, 0, 1280, 800));
}

TEST_F(BarTest, AnInsetShrinksAsTheCallerSetsItAndIsDrawnClamped) {
    GuiTexture& t = bar(engine(), {0.25f, 0.75f, 0}, {-50, 30, 200, 12});
    struct Step {
        float storedWidth, drawnWidth;
    };
    // Three hits of 75 px: the last one overshoots, and the inset keeps the
    // negative width it was given until the caller zeroes it.
    for (const Step s : {Step{125, 125}, Step{50, 50}, Step{-25, 0}}) {
        SCOPED_TRACE(s.storedWidth);
        // Each hit starts from the stored inset, not from the clamped width on screen: 200, 125,
        // 50, then -25.
        const Rect r = t.pixelInset;
        t.pixelInset = {r.x, r.y, r.width - 75, r.height};
        frames(1);
        EXPECT_EQ(t.pixelInset.width, s.storedWidth);
        EXPECT_EQ(t.screenRectBottomLeft().width, s.drawnWidth);
        const auto& items = ui().drawList().items;
        ASSERT_EQ(items.size(), s.drawnWidth > 0 ? 1u : 0u) << "nothing is drawn for a bar of no width";
        if (!items.empty()) {
            // x = 0.25 * 1280 - 50 = 270. The bottom edge is at 0.75 * 800 + 30 = 630, so the top
            // edge is at 800 - 630 - 12 = 158.
            EXPECT_EQ(items[0].rect, Rect(270, 158, s.drawnWidth, 12));
        }
    }
    // The codec writes x, y, width and height in that order and keeps the negative width as
    // stored.
    EXPECT_EQ(FieldCodec<Rect>::toJson(t.pixelInset), nlohmann::json({-50, 30, -25, 12}));
}

TEST_F(BarTest, ABarFollowsATargetThroughTheCamerasViewport) {
    GameObject& cam = engine().createObject("HealthCamera");
    cam.tag = "HealthCamera";
    auto& camera = cam.addComponent<Camera>();
    GameObject& soldier = engine().createObject("Soldier");
    GuiTexture& t = bar(engine(), {}, {-20, 40, 40, 6});
    struct Case {
        Vector3 world;
        Rect screen;
    };
    // A point straight ahead maps to the viewport's middle: 640 - 20 = 620 and 400 + 40 = 440. The
    // second point is raised by half of 10 * tan(30°), halfway from the middle to the top edge of
    // a 60 degree view, so its viewport y is 0.75 and the bar sits at 600 + 40 = 640.
    for (const Case c : {Case{{0, 0, 10}, {620, 440, 40, 6}}, Case{{0, 10 * std::tan(30 * Mathf::Deg2Rad) * 0.5f, 10},
                                                                    {620, 640, 40, 6}}}) {
        soldier.transform().setPosition(c.world);
        t.transform().setPosition(camera.worldToViewportPoint(soldier.transform().position()));
        EXPECT_EQ(t.screenRectBottomLeft(), c.screen);
    }
}

// Among bars the smaller z is drawn first, so z = 1 comes before z = 5 although it was created
// later. The canvas image follows both, even though it was created before them.
TEST_F(BarTest, BarsDrawBeneathCanvasesInOrderOfDepth) {
    image(canvas(), "Overlay");
    GuiTexture& front = bar(engine(), {0, 0, 5}, {0, 0, 10, 10});
    GuiTexture& back = bar(engine(), {0, 0, 1}, {0, 0, 10, 10});
    frames(1);
    const auto& items = ui().drawList().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].source, back.id());
    EXPECT_EQ(items[1].source, front.id());
    EXPECT_EQ(items[2].source, GameObject::find("Canvas/Overlay")->getComponent<Image>()->id());
}

TEST_F(BarTest, ABarIsAFadeTarget) {
    GuiTexture& t = bar(engine(), {}, {0, 0, 1280, 800});
    // The cast makes the call go through the interface that fades use; the value must arrive
    // unchanged in the drawn colour.
    static_cast<AlphaTarget&>(t).setAlpha(0.25f);
    frames(1);
    ASSERT_EQ(ui().drawList().items.size(), 1u);
    EXPECT_EQ(ui().drawList().items[0].color.a, 0.25f);
}

}  // namespace
}  // namespace vt::test
