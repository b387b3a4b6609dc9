// The five progression pages drawn in a hidden window (run under xvfb-run),
// at half the reference 1280×800 to keep the software renderer quick: each
// runs its entrance without a GL error,
// and its stars, locks and buttons show where the layout puts them — a
// broken shape, a page that stays covered or a star that never shows fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Timer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

namespace vt::test {
namespace {

struct PageRgb {
    int r, g, b;
};

// The page palette's colours a probe looks for.
const PageRgb kPageGold{255, 209, 38};    // stars
const PageRgb kPageGreen{51, 158, 71};    // primary buttons
const PageRgb kPageLockGrey{199, 204, 217};
const PageRgb kPageButtonGold{217, 153, 26};

struct PageProbe {
    const char* what;
    int x, y;  // reference pixels (1280×800) from the top-left
    PageRgb colour;
};

struct PageCase {
    const char* scene;
    double seconds;  // until the entrance, the reveals and the cover's fade are over
    std::function<void()> prepare;
    std::vector<PageProbe> probes;
};

constexpr int kPageScale = 2;  // reference pixels per window pixel

class PagesWindow : public EngineFixture, public ::testing::WithParamInterface<PageCase> {
protected:
    PagesWindow() : EngineFixture({.seed = 5, .screenWidth = 1280 / kPageScale, .screenHeight = 800 / kPageScale}) {}
    void SetUp() override {
        std::string why;
        if (!Window::displayAvailable(&why)) GTEST_SKIP() << "window tests need a display (run under xvfb-run): " << why;
        WindowOptions o;
        o.hidden = true;
        renderer().openWindow(o);
    }
    Renderer& renderer() { return engine().system<Renderer>(); }

    // Whether a pixel close to the colour lies within `radius` of the point.
    static bool colourNear(const RgbaImage& shot, const PageProbe& p, int radius = 3) {
        const int px = p.x / kPageScale, py = p.y / kPageScale;
        for (int y = py - radius; y <= py + radius; ++y)
            for (int x = px - radius; x <= px + radius; ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 4;
                const auto close = [](int got, int want) { return std::abs(got - want) < 30; };
                if (close(shot.pixels[i], p.colour.r) && close(shot.pixels[i + 1], p.colour.g) &&
                    close(shot.pixels[i + 2], p.colour.b))
                    return true;
            }
        return false;
    }
};

TEST_P(PagesWindow, ThePageDrawsItsPartsWhereTheLayoutPutsThem) {
    const PageCase& c = GetParam();
    c.prepare();
    ASSERT_TRUE(engine().loadSceneNow(c.scene));
    advance(c.seconds);
    const RgbaImage shot = renderer().readFrame();
    ASSERT_EQ(shot.width, 1280 / kPageScale);
    EXPECT_EQ(renderer().glErrorCount(), 0);
    for (const PageProbe& p : c.probes) EXPECT_TRUE(colourNear(shot, p)) << p.what << " at (" << p.x << ", " << p.y << ")";
}

const PageCase kPageCases[] = {
    {"LevelSelection", 1.2,
     [] {
         keys::unlockLevels.set(5);
         keys::levelStars(1).set(3);
         keys::rewardClaimed.set(1);
     },
     {{"level 1's third star", 252, 263, kPageGold},
      {"the lock on level 6", 208, 382, kPageLockGrey},
      {"the lock on level 20", 1072, 686, kPageLockGrey}}},
    {"LevelCompleted", 2.8,
     [] {
         LevelSelection::selectedLevel = 6;
         GameManager::enemiesKilled = 14;
         GameManager::headShot = 9;
         Timer::Minutes = 2;
         Timer::Seconds = 45;
     },
     {{"the middle star", 640, 300, kPageGold}, {"the third star", 790, 310, kPageGold}, {"Next", 560, 745, kPageGreen}}},
    {"LevelFailed", 1.1, [] {}, {{"Retry", 560, 725, kPageGreen}}},
    {"GunSelection", 0.7, [] { keys::totalMoney.set(100); }, {{"the first gun's PLAY", 100, 620, kPageGreen}}},
    {"Store", 0.7, [] {}, {{"the video offer", 420, 650, kPageButtonGold}}},
};

INSTANTIATE_TEST_SUITE_P(Progression, PagesWindow, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace vt::test
