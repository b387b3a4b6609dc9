// The campaign player's shop and energy rules as a table: which gun card it
// presses, and how it gets the energy a level costs.

#include <gtest/gtest.h>

#include "app/CampaignRules.h"

namespace vt {
namespace {

// The index is the gun's number and the first gun is free. Number 5, at 22000, is the launcher
// that the cases below expect to be passed over.
const std::vector<int> kRulesPrices{0, 1500, 4000, 8000, 14000, 22000, 32000, 45000};

// In owned, character i is '1' when gun i is owned, so "11010000" means guns 0, 1 and 3. The field
// press is the expected gun number.
struct GunCase {
    const char* what;
    int coins;
    int energy;
    const char* owned;
    bool justLost;
    bool video;
    int press;
};

TEST(CampaignRules, GunToPress) {
    // The refill kept in hand is 1000 coins: 2400 - 1500 leaves 900, so gun 1 is refused, while
    // 2500 leaves exactly 1000. With 9500 gun 3 at 8000 fits. After a loss the reserve is dropped,
    // unless energy is short and no video is ready.
    const GunCase cases[] = {
        {"fresh install, no coins: the first gun", 0, 10, "10000000", false, true, 0},
        {"an upgrade keeps a refill in hand", 2400, 10, "10000000", false, true, 0},
        {"an upgrade with a refill to spare", 2500, 10, "10000000", false, true, 1},
        {"after a loss every coin may go", 1500, 10, "10000000", true, true, 1},
        {"after a loss, but the next start needs the coins", 1500, 1, "10000000", true, false, 0},
        {"after a loss with no energy a video will refill", 1500, 1, "10000000", true, true, 1},
        {"the best affordable, not the first", 9500, 10, "10000000", false, true, 3},
        {"an owned better gun is pressed without paying", 0, 10, "11010000", false, true, 3},
        {"owned better than affordable", 5000, 10, "10010000", false, true, 3},
        {"never the launcher, even when it is the dearest affordable", 30000, 10, "11111000", false, true, 4},
        {"an owned launcher is not equipped either", 0, 10, "10000100", false, true, 0},
        {"a chain gun past the launcher", 34000, 10, "11111000", true, true, 6},
        {"everything owned: the best", 0, 10, "11111111", false, true, 7},
    };
    for (const GunCase& c : cases) {
        ShopView v;
        v.coins = c.coins;
        v.energy = c.energy;
        v.owned = c.owned;
        v.prices = kRulesPrices;
        v.justLost = c.justLost;
        v.videoReady = c.video;
        EXPECT_EQ(gunToPress(v), c.press) << c.what;
    }
}

TEST(CampaignRules, EnergyMove) {
    struct Case {
        int energy, coins;
        bool video;
        EnergyMove move;
    };
    // Two energy is enough to start even without coins. Below that a video goes before coins, and
    // 1000 coins is the least that buys a refill; 999 is stuck.
    const Case cases[] = {
        {2, 0, false, EnergyMove::None},      {10, 5000, true, EnergyMove::None},
        {1, 5000, true, EnergyMove::Video},   {0, 0, true, EnergyMove::Video},
        {1, 1000, false, EnergyMove::Coins},  {0, 999, false, EnergyMove::Stuck},
        {1, 0, false, EnergyMove::Stuck},
    };
    for (const Case& c : cases)
        EXPECT_EQ(energyMove(c.energy, c.coins, c.video), c.move)
            << c.energy << " energy, " << c.coins << " coins, video " << c.video << ": " << energyMoveName(c.move);
}

TEST(CampaignRules, LevelToPlay) {
    struct Case {
        const char* what;
        LevelChoice c;
        int level;
        bool replay;
    };
    // The last three numbers act as losses, replays already given, and losses per replay. With 2
    // per replay, 3 losses owe one, which has been given, so level 4 is played again; 4 losses owe
    // two, so level 3 comes up. A final 0 turns replays off.
    const Case cases[] = {
        {"fresh: level 1", {1, 20, 0, false, 0, 0, 2}, 1, false},
        {"after a win: the highest open", {4, 20, 3, false, 0, 0, 2}, 4, false},
        {"a stored 0 still means level 1", {0, 20, 0, false, 0, 0, 2}, 1, false},
        {"all won: 21 open, the last level", {21, 20, 20, false, 0, 0, 2}, 20, false},
        {"the campaign's own last level bounds it", {9, 5, 4, false, 0, 0, 2}, 5, false},
        {"one loss: the same level", {4, 20, 4, true, 1, 0, 2}, 4, false},
        {"two losses: the one before, once", {4, 20, 4, true, 2, 0, 2}, 3, true},
        {"three losses after one replay: the level again", {4, 20, 4, true, 3, 1, 2}, 4, false},
        {"four losses: another replay", {4, 20, 4, true, 4, 1, 2}, 3, true},
        {"level 1 has none before it", {1, 20, 1, true, 2, 0, 2}, 1, false},
        {"replays switched off", {4, 20, 4, true, 5, 0, 0}, 4, false},
        {"a replayed level lost: played again", {4, 20, 3, true, 1, 0, 2}, 3, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if levelToPlay leaves
        // it unwritten.
        bool replay = !c.replay;
        EXPECT_EQ(levelToPlay(c.c, replay), c.level) << c.what;
        EXPECT_EQ(replay, c.replay) << c.what;
    }
}

}  // namespace
}  // namespace vt
