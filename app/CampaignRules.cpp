#include "app/CampaignRules.h"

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
    const int keep = (!v.justLost || refillNeedsCoins) ? kCampaignRefillPrice : 0;
    int best = -1;
    for (int gun = 0; gun < static_cast<int>(v.prices.size()); ++gun) {
        if (gun == kCampaignLauncher) continue;
        const bool reachable = owns(v, gun) || v.prices[gun] <= v.coins - keep;
        if (reachable && better(v, gun, best)) best = gun;
    }
    return best < 0 ? 0 : best;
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
