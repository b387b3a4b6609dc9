// The menu's bonus strip drawn in a hidden window (run under xvfb-run):
// with the five-minute bonus waiting and the daily one counting, both gold
// buttons show between the leaderboard and the social button, the waiting
// one wears its red badge and the counting one none.

#include <gtest/gtest.h>

#include <chrono>

#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"
#include "support/PageWindowTest.h"

namespace vt::test {
namespace {

class BonusWindow : public PageWindowTest {};

TEST_F(BonusWindow, BonusStripShowsOneBonusWaitingOnTheMenu) {
    const auto now = std::chrono::system_clock::now();
    keys::Bonus5Minute.set(formatDateTime(now - std::chrono::minutes(20)));
    keys::Bonus1NextTime.set(formatDateTime(now + std::chrono::hours(3)));
    const RgbaImage shot = shotOf("Menu", 2.2);
    const PageProbe gold[] = {
        {"the five-minute bonus button", 600, 748, {217, 153, 26}},
        {"the daily bonus button", 866, 748, {217, 153, 26}},
        {"the waiting bonus's badge", 638, 664, {230, 51, 38}},
    };
    for (const PageProbe& p : gold) expectProbe(shot, p, 2);
    const PageProbe noBadge{"a badge on the daily bonus", 904, 664, {230, 51, 38}};
    EXPECT_FALSE(colourNear(shot, noBadge, 2)) << "the daily bonus is still counting";
}

}  // namespace
}  // namespace vt::test
