#pragma once
// The campaign player's two choices in the gun shop, kept apart from the
// clicking so they can be read (and tested) as rules: which gun card to
// press, and how to get energy when a level cannot start.

#include <string>
#include <vector>

namespace vt {

constexpr int kCampaignRefillPrice = 1000;  // the refill pop-up's coin price
constexpr int kCampaignLauncher = 5;        // as the equipped gun it would leave only its three rockets

struct ShopView {
    int coins = 0;
    int energy = 0;
    std::string owned = "10000000";  // the shop's flag string: '1' at i when gun i is owned
    std::vector<int> prices;         // per gun, as the price tags show them
    bool justLost = false;           // the last level played was lost
    bool videoReady = false;         // the refill video would play now
};

enum class EnergyMove { None, Video, Coins, Stuck };

// How to get the 2 energy a level costs: nothing when there is enough; the
// video when it is ready (it is free); else the coins when they suffice;
// else stuck (the countdown runs on the wall clock, and nobody waits it out).
EnergyMove energyMove(int energy, int coins, bool videoReady);

// The gun card to press: the best gun (the dearest one but the launcher)
// that is owned or that the coins buy. Outside a loss the purchase keeps one
// energy refill's worth of coins in hand; after a loss it may spend them
// all, unless the next start needs them (no energy and no video).
int gunToPress(const ShopView& view);

// Where the level selection goes next.
struct LevelChoice {
    int unlocked = 1;      // the highest open level
    int lastLevel = 20;    // the campaign's last level
    int lastPlayed = 0;    // 0 before the first level
    bool justLost = false;
    int losses = 0;        // of lastPlayed, so far
    int replays = 0;       // earlier levels already played again for lastPlayed
    int replayAfter = 2;   // 0: never
};
// The highest open level; after a loss the lost level again; after every
// `replayAfter` losses of it, once, the level before it (won already: its
// coins go towards a better gun). Says in `replay` when it is such a replay.
int levelToPlay(const LevelChoice& c, bool& replay);

// For messages: "none", "video", "coins", "stuck".
const char* energyMoveName(EnergyMove move);

}  // namespace vt
