/*
 * Pure decision rules: each function works only on its arguments, so the same shop view or level
 * choice gives the same answer. The refill price links two of them, as gunToPress holds back the
 * coins that energyMove may need later.
 */
#include "app/CampaignRules.h"

#include <algorithm>

namespace vt {

EnergyMove energyMove(int energy, int coins, bool videoReady) {
    if (energy >= 2) return EnergyMove::None;
    if (videoReady) return EnergyMove::Video;
    if (coins >= kCampaignRefillPrice) return EnergyMove::Coins;
    return EnergyMove::Stuck;
}

namespace {

bool owns(const ShopView& v, int gun) { return gun < static_cast<int>(v.owned.size()) && v.owned[gun] == '1'; }

// Better means dearer in the shop; the index breaks a tie.
bool better(const ShopView& v, int a, int b) {
    if (b < 0) return true;
    if (v.prices[a] != v.prices[b]) return v.prices[a] > v.prices[b];
    return a > b;
}

}  // namespace

int gunToPress(const ShopView& v) {
    const bool refillNeedsCoins = v.energy < 2 && !v.videoReady;
    // With 2500 coins and no loss, guns up to 1500 are in reach; after a loss with 2 energy left,
    // guns up to 2500 are.
    const int keep = (!v.justLost || refillNeedsCoins) ? kCampaignRefillPrice : 0;
    int best = -1;
    for (int gun = 0; gun < static_cast<int>(v.prices.size()); ++gun) {
        if (gun == kCampaignLauncher) continue;
        const bool reachable = owns(v, gun) || v.prices[gun] <= v.coins - keep;
        if (reachable && better(v, gun, best)) best = gun;
    }
    return best < 0 ? 0 : best;
}

int levelToPlay(const LevelChoice& c, bool& replay) {
    replay = false;
    if (!c.justLost || c.lastPlayed <= 0) return std::clamp(c.unlocked, 1, c.lastLevel);
    // With replayAfter 2 the first replay comes at 2 losses; once replays is 1, the next waits for
    // 4.
    if (c.lastPlayed > 1 && c.replayAfter > 0 && c.losses >= c.replayAfter * (c.replays + 1)) {
        replay = true;
        return c.lastPlayed - 1;
    }
    return c.lastPlayed;
}

const char* energyMoveName(EnergyMove move) {
    switch (move) {
        case EnergyMove::None: return "none";
        case EnergyMove::Video: return "video";
        case EnergyMove::Coins: return "coins";
        case EnergyMove::Stuck: return "stuck";
    }
    return "?";
}

}  // namespace vt
