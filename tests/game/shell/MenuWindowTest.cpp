// The menu drawn in a hidden window (run under xvfb-run), at half the
// reference 1280×800: the city renders behind the page, and once the entry
// is over its buttons and the social button show where the layout puts them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

namespace vt::test {
namespace {

struct MenuRgb {
    int r, g, b;
};

struct MenuProbe {
    const char* what;
    int x, y;  // reference pixels (1280×800) from the top-left
    MenuRgb colour;
};

constexpr int kMenuScale = 2;  // reference pixels per window pixel

class MenuWindow : public EngineFixture {
protected:
    MenuWindow() : EngineFixture({.seed = 5, .screenWidth = 1280 / kMenuScale, .screenHeight = 800 / kMenuScale}) {}
    void SetUp() override {
        std::string why;
        if (!Window::displayAvailable(&why)) GTEST_SKIP() << "window tests need a display (run under xvfb-run): " << why;
        WindowOptions o;
        o.hidden = true;
        renderer().openWindow(o);
    }
    Renderer& renderer() { return engine().system<Renderer>(); }

    static const uint8_t* pixel(const RgbaImage& shot, int refX, int refY) {
        const int x = refX / kMenuScale, y = refY / kMenuScale;
        return &shot.pixels[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 4];
    }
    static bool colourNear(const RgbaImage& shot, const MenuProbe& p) {
        const uint8_t* px = pixel(shot, p.x, p.y);
        const auto close = [](int got, int want) { return std::abs(got - want) < 30; };
        return close(px[0], p.colour.r) && close(px[1], p.colour.g) && close(px[2], p.colour.b);
    }
};

TEST_F(MenuWindow, MenuShowsItsButtonsOverTheCity) {
    ASSERT_TRUE(engine().loadSceneNow("Menu"));
    advance(2.2);
    const RgbaImage shot = renderer().readFrame();
    ASSERT_EQ(shot.width, 1280 / kMenuScale);
    EXPECT_EQ(renderer().glErrorCount(), 0);
    const MenuProbe probes[] = {
        {"PLAY", 470, 420, {51, 158, 71}},
        {"SETTINGS", 220, 545, {51, 92, 153}},
        {"STORE", 740, 545, {217, 153, 26}},
        {"the achievements star", 95, 672, {255, 209, 38}},
        {"the social button", 1125, 725, {214, 69, 51}},
    };
    for (const MenuProbe& p : probes) {
        const uint8_t* px = pixel(shot, p.x, p.y);
        EXPECT_TRUE(colourNear(shot, p)) << p.what << " at (" << p.x << ", " << p.y << ") is " << int(px[0]) << ","
                                         << int(px[1]) << "," << int(px[2]);
    }
    // The sky over the city, not the camera's plain background.
    const uint8_t* sky = pixel(shot, 30, 30);
    EXPECT_GT(sky[0] + sky[1] + sky[2], 300) << "the 3D scene is drawn behind the page";
}

}  // namespace
}  // namespace vt::test
