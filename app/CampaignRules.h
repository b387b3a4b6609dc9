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

// For messages: "none", "video", "coins", "stuck".
const char* energyMoveName(EnergyMove move);

}  // namespace vt
