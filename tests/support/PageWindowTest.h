#pragma once
// The fixture of the page window tests (run under xvfb-run): a shipped scene
// drawn in a hidden window at half the reference 1280×800, which keeps the
// software renderer quick, and probes that look for a colour near a point
// given in reference pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/WindowSupport.h"

namespace vt::test {

struct PageRgb {
    int r, g, b;
};

struct PageProbe {
    const char* what;
    int x, y;  // reference pixels (1280×800) from the top-left
    PageRgb colour;
};

class PageWindowTest : public EngineFixture {
protected:
    static constexpr int kScale = 2;  // reference pixels per window pixel

    PageWindowTest() : EngineFixture({.seed = 5, .screenWidth = 1280 / kScale, .screenHeight = 800 / kScale}) {}
    void SetUp() override {
        if (const auto skip = openHiddenWindow(renderer())) GTEST_SKIP() << *skip;
    }
    Renderer& renderer() { return engine().system<Renderer>(); }

    // Loads the scene, runs `seconds` of its entrance and returns the frame,
    // failing the test on a GL error.
    RgbaImage shotOf(const std::string& scene, double seconds) {
        EXPECT_TRUE(engine().loadSceneNow(scene)) << scene;
        advance(seconds);
        RgbaImage shot = renderer().readFrame();
        EXPECT_EQ(shot.width, 1280 / kScale);
        EXPECT_EQ(renderer().glErrorCount(), 0);
        return shot;
    }

    // The window pixel at a reference point.
    static PageRgb pixelAt(const RgbaImage& shot, int refX, int refY) {
        const size_t i = (static_cast<size_t>(refY / kScale) * static_cast<size_t>(shot.width) +
                          static_cast<size_t>(refX / kScale)) * 4;
        return {shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]};
    }

    // Whether a pixel close to the probe's colour lies within `radius`
    // window pixels of its point.
    static bool colourNear(const RgbaImage& shot, const PageProbe& p, int radius = 3) {
        const int px = p.x / kScale, py = p.y / kScale;
        for (int y = py - radius; y <= py + radius; ++y)
            for (int x = px - radius; x <= px + radius; ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const PageRgb c = pixelAt(shot, x * kScale, y * kScale);
                const auto close = [](int got, int want) { return std::abs(got - want) < 30; };
                if (close(c.r, p.colour.r) && close(c.g, p.colour.g) && close(c.b, p.colour.b)) return true;
            }
        return false;
    }

    void expectProbe(const RgbaImage& shot, const PageProbe& p, int radius = 3) {
        const PageRgb c = pixelAt(shot, p.x, p.y);
        EXPECT_TRUE(colourNear(shot, p, radius))
            << p.what << " at (" << p.x << ", " << p.y << ") is " << c.r << "," << c.g << "," << c.b;
    }
};

}  // namespace vt::test
