// The five progression pages drawn in a hidden window (run under xvfb-run),
// at half the reference 1280×800 to keep the software renderer quick: each
// runs its entrance without a GL error,
// and its stars, locks and buttons show where the layout puts them — a
// broken shape, a page that stays covered or a star that never shows fails.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Timer.h"
#include "support/PageWindowTest.h"

namespace vt::test {
namespace {

// The page palette's colours a probe looks for.
const PageRgb kPageGold{255, 209, 38};    // stars
const PageRgb kPageGreen{51, 158, 71};    // primary buttons
const PageRgb kPageLockGrey{199, 204, 217};
const PageRgb kPageButtonGold{217, 153, 26};

struct PageCase {
    const char* scene;
    double seconds;  // until the entrance, the reveals and the cover's fade are over
    std::function<void()> prepare;
    std::vector<PageProbe> probes;
};

class PagesWindow : public PageWindowTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PagesWindow, ThePageDrawsItsPartsWhereTheLayoutPutsThem) {
    const PageCase& c = GetParam();
    c.prepare();
    const RgbaImage shot = shotOf(c.scene, c.seconds);
    for (const PageProbe& p : c.probes) expectProbe(shot, p);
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
