// The 3D pass in a hidden window (run under xvfb-run), judged by simple
// pixel properties of the frame rather than by golden images.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/visual/Light.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/RenderSettings.h"

namespace vt::test {
namespace {

// Builds small scenes, draws them through the engine's renderer and checks single pixels, patches
// of colour and the renderer's counters. The fixture's helpers add the sky, the sun and glowing
// shapes; step() then runs one engine frame and returns its image, so a change to the scene shows
// only after the next step(). Tests read a 320 by 200 image whose row 0 is at the top, while the
// camera's screen points count y from the bottom, so y is flipped wherever the two meet.
class Drawing : public WindowTest {
protected:
    RenderSettings& sky(Color top, Color bottom) {
        auto& s = engine().createObject("Look").addComponent<RenderSettings>();
        s.skyTop = top;
        s.skyBottom = bottom;
        return s;
    }
    // A larger x angle tilts the light further down: 50 comes in at a slant, and the shadow tests
    // pass 90 to shine straight down.
    Light& sun(Vector3 euler = {50, 30, 0}) {
        GameObject& g = engine().createObject("Sun");
        g.transform().setEulerAngles(euler);
        return g.addComponent<Light>();
    }
    // A mesh that shows its colour whatever the light: black, glowing.
    MeshRenderer& glowing(MeshKind kind, Vector3 position, Color color, Vector3 size = Vector3::one()) {
        MeshRenderer& r = mesh("Glow", kind, position, Color::black(), size);
        // The material is changed on a local copy, so the glow takes effect only through
        // setMaterial below.
        Material m = r.material();
        m.emission = color;
        r.setMaterial(m);
        return r;
    }
    // Where the pixels of a colour lie: their centre (from the top-left) and how many.
    struct Blob {
        float x = 0, y = 0;
        int count = 0;
    };
    // Averages the coordinates of the matching pixels, so three matches at x 150, 151 and 152 give
    // 151. The match is a plain function pointer: a function such as reddish fits, a lambda with
    // captures does not.
    static Blob find(const RgbaImage& img, bool (*match)(Rgb)) {
        Blob b;
        double sx = 0, sy = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (match(pixel(img, x, y))) {
                    sx += x;
                    sy += y;
                    ++b.count;
                }
        // With no match the centre stays at 0, 0 instead of becoming a division by zero. That is
        // also a real position, so callers check count before they use x and y.
        if (b.count) {
            b.x = static_cast<float>(sx / b.count);
            b.y = static_cast<float>(sy / b.count);
        }
        return b;
    }
    RgbaImage step() {
        engine().runFrame();
        return frame();
    }
};

TEST_F(Drawing, ARedBoxInFrontOfABlueSky) {
    camera({0, 1, -5});
    sky(Color(0.1f, 0.25f, 0.9f), Color(0.45f, 0.6f, 0.95f));
    sun();
    mesh("Box", MeshKind::Box, {0, 1, 0}, Color::red());
    const RgbaImage img = step();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    const Rgb top = pixel(img, 160, 2), centre = pixel(img, 160, 100), corner = pixel(img, 5, 5);
    EXPECT_TRUE(bluish(top)) << top;
    EXPECT_TRUE(bluish(corner)) << corner;
    EXPECT_TRUE(reddish(centre)) << centre;
    // Row 60 lies nearer the horizon than row 2, and the bottom colour has more red (0.45) than
    // the top one (0.1), so red must grow downwards.
    EXPECT_LT(top.r, pixel(img, 160, 60).r) << "the sky turns from the horizon colour to the top colour";
    EXPECT_EQ(renderer().glErrorCount(), 0);
    // The box is the only mesh made here, so drawing the sky must not add to the count.
    EXPECT_EQ(renderer().stats().meshesDrawn, 1);
}

struct Placement {
    const char* name;
    Vector3 local;  // in the camera's frame
    int dx, dy;     // expected side of the screen centre: -1, 0, 1 (dy = 1 is up)
};

class LeftHanded : public Drawing, public ::testing::WithParamInterface<Placement> {};

TEST_P(LeftHanded, ObjectsAppearOnTheirSideOfTheScreen) {
    const Placement& p = GetParam();
    // A turned camera, so the test does not pass by a symmetric accident.
    GameObject& cam = camera({2, 3, -4}, {10, 35, 0});
    // The offset is turned by the camera's rotation first and moved by its position second; the
    // other order would swing the camera's position about the world's origin as well.
    const Vector3 world = cam.transform().position() + cam.transform().rotation() * p.local;
    glowing(MeshKind::Sphere, world, Color::red(), Vector3::one() * 0.8f);
    const Blob b = find(step(), reddish);
    ASSERT_GT(b.count, 20) << "the sphere is on screen";
    // Image rows grow downwards, hence the flip for y. A blob centred at 200, 70 gives cx 40 and
    // cy 30, which is right and up.
    const float cx = b.x - 160.f, cy = 100.f - b.y;  // from the centre, y up
    // Offsets of up to 15 pixels either way count as the middle, so small rounding does not give a
    // centred sphere a side.
    auto side = [](float v) { return v > 15.f ? 1 : (v < -15.f ? -1 : 0); };
    EXPECT_EQ(side(cx), p.dx) << "x offset " << cx;
    EXPECT_EQ(side(cy), p.dy) << "y offset " << cy;
    // And exactly where the camera's own mapping puts it.
    const Vector3 screen = cam.getComponent<Camera>()->worldToScreenPoint(world);
    EXPECT_NEAR(b.x, screen.x, 2.f);
    // The camera's y counts from the bottom: a screen y of 130 must match a blob centred on row
    // 70.
    EXPECT_NEAR(b.y, 200.f - screen.y, 2.f);
}

// The last argument turns each placement's name into the test's suffix, so the names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Places, LeftHanded,
                         ::testing::Values(Placement{"ahead", {0, 0, 8}, 0, 0}, Placement{"right", {3, 0, 8}, 1, 0},
                                           Placement{"left", {-3, 0, 8}, -1, 0}, Placement{"above", {0, 2, 8}, 0, 1},
                                           Placement{"below", {0, -2, 8}, 0, -1}, Placement{"up_right", {2.5f, 1.5f, 8}, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, EveryShapeShowsItsOutsideFromEverySide) {
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule, MeshKind::Cone};
    // The views from above and below are shifted by 0.01 in z: looking exactly along the vertical
    // would leave lookAt no sideways axis to derive from the up direction.
    const Vector3 views[] = {{0, 0, -4}, {0, 0, 4}, {4, 0, 0}, {-4, 0, 0}, {0, 4, 0.01f}, {0, -4, 0.01f}};
    GameObject& cam = camera({});
    for (MeshKind kind : kinds) {
        MeshRenderer& r = glowing(kind, {}, Color::red(), {1.2f, 1.2f, 1.2f});
        for (const Vector3 v : views) {
            cam.transform().setPosition(v);
            cam.transform().lookAt(Vector3::zero());
            const Rgb c = pixel(step(), 160, 100);
            EXPECT_TRUE(reddish(c)) << FieldCodec<MeshKind>::toJson(kind) << " seen from " << v << ": " << c;
        }
        // Each shape goes before the next is made; one left at the origin could colour the centre
        // pixel in its successor's place.
        destroy(r.gameObject());
    }
    // Open shapes show their top.
    for (MeshKind kind : {MeshKind::Plane, MeshKind::Terrain}) {
        MeshRenderer& r = glowing(kind, {}, Color::red(), {4, 0.5f, 4});
        cam.transform().setPosition({0, 5, -0.01f});
        cam.transform().lookAt(Vector3::zero());
        EXPECT_TRUE(reddish(pixel(step(), 160, 100))) << FieldCodec<MeshKind>::toJson(kind);
        destroy(r.gameObject());
    }
    EXPECT_EQ(renderer().glErrorCount(), 0);
}

TEST_F(Drawing, SeeThroughSurfacesBlendBackToFront) {
    camera({0, 0, -5});
    // Made near first, so drawing in creation order would get it wrong.
    MeshRenderer& nearBlue = glowing(MeshKind::Box, {0, 0, 0}, Color::blue());
    MeshRenderer& farGreen = glowing(MeshKind::Box, {0, 0, 3}, Color::green());
    // By ordinary blending at one half each, the near blue keeps a share of 0.5 and the far green
    // 0.25. Drawn in the wrong order the shares would swap, which the comparison of blue with
    // green catches.
    nearBlue.setAlpha(0.5f);
    farGreen.setAlpha(0.5f);
    Rgb c = pixel(step(), 160, 100);
    EXPECT_GT(c.b, c.g + 30) << "the near surface is on top: " << c;
    EXPECT_GT(c.g, 30) << "and the far one shows through: " << c;

    // Larger than the other two and behind both, so the centre pixel looks through two
    // half-transparent surfaces and about a quarter of the red is left.
    MeshRenderer& solidRed = glowing(MeshKind::Box, {0, 0, 6}, Color::red(), {3, 3, 1});
    (void)solidRed;
    c = pixel(step(), 160, 100);
    EXPECT_GT(c.r, 30) << "what is solid behind shows through both: " << c;
    nearBlue.setAlpha(0);
    farGreen.setAlpha(0);
    c = pixel(step(), 160, 100);
    EXPECT_TRUE(reddish(c)) << "faded out entirely: " << c;
}

TEST_F(Drawing, FogHidesTheDistance) {
    camera({0, 0, -5});
    // The sky has the same grey as the fog, so a fully fogged box would melt into it.
    auto& look = sky(Color(0.9f, 0.9f, 0.9f), Color(0.9f, 0.9f, 0.9f));
    look.fog = true;
    look.fogColor = Color(0.9f, 0.9f, 0.9f);
    look.fogStartDistance = 2;
    look.fogEndDistance = 12;
    MeshRenderer& box = glowing(MeshKind::Box, {0, 0, 0}, Color::red());
    const Rgb nearby = pixel(step(), 160, 100);
    // The camera is at z -5, so the box's front face moves from 4.5 to 10.5 units away. On a
    // straight ramp from 2 to 12 that is fog of 0.25 and then 0.85.
    box.transform().setPosition({0, 0, 6});
    const Rgb distant = pixel(step(), 160, 100);
    EXPECT_TRUE(reddish(nearby)) << nearby;
    // Green measures the fog, since the red box has none of its own and the grey fog does.
    EXPECT_GT(distant.g, nearby.g + 60) << "the distant box is mostly fog: " << distant;
}

TEST_F(Drawing, TheSunCastsShadows) {
    GameObject& cam = camera({0, 8, -8});
    cam.transform().lookAt({0, 0, 2});
    sun({90, 0, 0}).intensity = 1;
    MeshRenderer& ground = mesh("Ground", MeshKind::Plane, {}, Color::white(), {40, 1, 40});
    // With the sun straight above, the block shades x from -1 to 1 and z from 2 to 4. The point 0,
    // 0, 3 is in that patch and 4, 0, 3 is well outside it. The camera's line to the shaded point
    // passes below the block, crossing its height at about z -1, before it reaches it.
    mesh("Block", MeshKind::Box, {0, 3, 3}, Color::white(), {2, 1, 2});
    const RgbaImage img = step();
    const Camera& c = *cam.getComponent<Camera>();
    // Finds the pixel that shows a point of the ground. Rows run from 0 to 199, so the flip
    // subtracts from 199; 200 would give a row outside the image for a y of 0.
    auto groundAt = [&](Vector3 p) {
        const Vector3 s = c.worldToScreenPoint(p);
        return pixel(img, static_cast<int>(s.x), 199 - static_cast<int>(s.y));
    };
    const Rgb shaded = groundAt({0, 0, 3}), lit = groundAt({4, 0, 3});
    EXPECT_LT(shaded.r + 40, lit.r) << "under the block " << shaded << ", beside it " << lit;
    // Only the ground stops receiving; the block still casts. The same point must then come out as
    // bright as the lit one, within 6 levels.
    ground.receiveShadows = false;
    const RgbaImage unshadowed = step();
    const Vector3 s = c.worldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(pixel(unshadowed, static_cast<int>(s.x), 199 - static_cast<int>(s.y)).r, lit.r, 6);
}

// The player's quality choices: a smaller 3D pass keeps the frame's size and
// its shadows; shadows off draw no shadow map; a hidden window left on
// automatic draws everything at full quality.
TEST_F(Drawing, QualityChoicesApplyToTheNextFrame) {
    // The quality asked for, then the scale and shadow map size the renderer must report for it; a
    // size of 0 means no shadow map.
    struct Case {
        RenderQuality quality;
        float scale;
        int shadowMapSize;
    };
    // A scale of 0 asks for automatic and gives 1 here, while 0.1 is a real request and is raised
    // to 0.5. The cases share one renderer, so the last one also has to bring the shadows back
    // after Off.
    const Case cases[] = {
        {{0.f, ShadowQuality::Automatic}, 1.f, 2048},
        {{0.5f, ShadowQuality::High}, 0.5f, 2048},
        {{1.f, ShadowQuality::Low}, 1.f, 1024},
        {{0.75f, ShadowQuality::Off}, 0.75f, 0},
        {{0.1f, ShadowQuality::Automatic}, 0.5f, 2048},  // below the least scale: the least
    };
    GameObject& cam = camera({0, 8, -8});
    cam.transform().lookAt({0, 0, 2});
    sun({90, 0, 0}).intensity = 1;
    mesh("Ground", MeshKind::Plane, {}, Color::white(), {40, 1, 40});
    mesh("Block", MeshKind::Box, {0, 3, 3}, Color::white(), {2, 1, 2});
    const Camera& c = *cam.getComponent<Camera>();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.quality.resolutionScale << ", shadows "
                                        << static_cast<int>(k.quality.shadows));
        renderer().setQuality(k.quality);
        const RgbaImage img = step();
        // A fatal check, because the pixel positions below are worked out for a 320 by 200 image.
        ASSERT_EQ(img.width, 320) << "the frame keeps the screen's size";
        ASSERT_EQ(img.height, 200);
        // The counters describe the last frame drawn, so they are read after step(), not straight
        // after setQuality.
        EXPECT_NEAR(renderer().stats().resolutionScale, k.scale, 0.01f);
        EXPECT_EQ(renderer().stats().shadowMapSize, k.shadowMapSize);
        auto groundAt = [&](Vector3 p) {
            const Vector3 s = c.worldToScreenPoint(p);
            return pixel(img, static_cast<int>(s.x), 199 - static_cast<int>(s.y));
        };
        const Rgb shaded = groundAt({0, 0, 3}), lit = groundAt({4, 0, 3});
        if (k.shadowMapSize > 0) EXPECT_LT(shaded.r + 40, lit.r) << "under the block " << shaded << ", beside it " << lit;
        else EXPECT_NEAR(shaded.r, lit.r, 6);
        EXPECT_EQ(renderer().glErrorCount(), 0);
    }
}

TEST_F(Drawing, ParticlesShowAsGlowingBillboards) {
    camera({0, 0, -5});
    GameObject& g = engine().createObject("Flash");
    auto& ps = g.addComponent<ParticleSystem>();
    ps.burst = 1;
    // Without speed, and with equal start and end sizes and colours, the particle covers the
    // centre pixel whatever its age; its lifetime of 2 outlasts the single frame.
    ps.speed = 0;
    ps.startSize = 1.5f;
    ps.endSize = 1.5f;
    ps.lifetime = 2;
    ps.startColor = ps.endColor = Color(1, 0.6f, 0.1f, 1);
    const Rgb c = pixel(step(), 160, 100);
    EXPECT_GT(c.r, 200) << c;
    EXPECT_GT(c.r, c.b + 100) << c;
    EXPECT_EQ(renderer().stats().particles, 1);
    // The next frame must stay dark, so the burst may not fire a second time after Clear.
    ps.Clear();
    EXPECT_LT(pixel(step(), 160, 100).r, 80);
}

TEST_F(Drawing, WhatIsOutOfViewIsNotDrawn) {
    camera({0, 0, 0});
    mesh("Ahead", MeshKind::Box, {0, 0, 5}, Color::red());
    mesh("Behind", MeshKind::Box, {0, 0, -5}, Color::red());
    mesh("FarAway", MeshKind::Box, {0, 0, 5000}, Color::red());
    // The image is not needed; the frame is run for its counters. One box is ahead, one behind the
    // camera and one too far away to be seen.
    step();
    EXPECT_EQ(renderer().stats().meshesDrawn, 1);
    EXPECT_EQ(renderer().stats().meshesCulled, 2);
}

// The first frame is drawn before any camera exists. No sky is set afterwards either, so the
// background colour must reach the frame unaltered, as the exact 255 and 0 demand.
TEST_F(Drawing, NoCameraShowsBlackAndTheCamerasColourShowsWithoutASky) {
    EXPECT_EQ(pixel(step(), 10, 10).r, 0);
    GameObject& cam = camera({});
    cam.getComponent<Camera>()->backgroundColor = Color(0, 1, 0);
    const Rgb c = pixel(step(), 10, 10);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.r, 0);
}

TEST_F(Drawing, AGameLikeSceneRunsHundredsOfFramesWithoutGlErrors) {
    GameObject& cam = camera({0, 20, -40});
    cam.transform().lookAt({0, 0, 20});
    auto& look = sky(Color(0.2f, 0.4f, 0.8f), Color(0.7f, 0.8f, 0.9f));
    look.fog = true;
    look.fogMode = FogMode::Exponential;
    look.fogDensity = 0.01f;
    sun();
    MeshRenderer& land = mesh("Land", MeshKind::Terrain, {0, -2, 40}, Color(0.3f, 0.5f, 0.2f), {200, 12, 200});
    land.seed = 5;
    Material grass = land.material();
    grass.texture = TextureKind::Noise;
    land.setMaterial(grass);
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule, MeshKind::Cone};
    // Plain pointers to components the engine's objects hold. An entry must not be used once its
    // object is destroyed, which happens to number 10 during the run.
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 150; ++i) {
        // Lays the props out in rows of 15, with x from -45 to 39 and z from 0 to 72. Number 37 is
        // in column 7 of row 2, at x -3 and z 16; i / 15 has to stay a whole-number division for
        // that.
        MeshRenderer& m = mesh("Prop" + std::to_string(i), kinds[i % 5], {static_cast<float>(i % 15) * 6 - 45, 2, static_cast<float>(i / 15) * 8},
                               Color(0.2f + 0.005f * i, 0.4f, 0.6f), {2, 3, 2});
        Material mat = m.material();
        // Four textures against five shapes: the two cycles share no factor, so every pairing
        // comes up within 20 props.
        mat.texture = static_cast<TextureKind>(i % 4);
        m.setMaterial(mat);
        // Makes 22 of the 150 props half transparent, so solid and blended surfaces are mixed in
        // the same frames.
        if (i % 7 == 0) m.setAlpha(0.5f);
        all.push_back(&m);
    }
    GameObject& fx = engine().createObject("Smoke");
    fx.transform().setPosition({0, 5, 10});
    auto& smoke = fx.addComponent<ParticleSystem>();
    smoke.looping = true;
    smoke.rate = 100;
    smoke.blend = ParticleBlend::Alpha;
    for (int f = 0; f < 300; ++f) {
        // Turns by 0.3 a frame for 50 frames and back for the next 50, a swing of 15 that ends
        // where it began, so props keep entering and leaving the view.
        cam.transform().rotate(Vector3(0, f % 100 < 50 ? 0.3f : -0.3f, 0), Space::World);
        if (f == 100) all[3]->setMaterial(Material::ofColor(Color(0.1f, 0.1f, 0.1f)));  // burnt
        // An object is removed while the scene is running, and the frames after it must draw
        // without it and without GL errors.
        if (f == 150) destroy(all[10]->gameObject());
        engine().runFrame();
    }
    EXPECT_EQ(renderer().glErrorCount(), 0);
    // The bound is well below the 150 props because those outside the view are culled.
    EXPECT_GT(renderer().stats().meshesDrawn, 50);
    EXPECT_GT(renderer().stats().particles, 50);
}

}  // namespace
}  // namespace vt::test
