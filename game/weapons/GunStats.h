#pragma once
// Everything indexed by gun number, in one place: 0-4 rifles, 5 the rocket
// launcher, 6-8 chain guns. The fire cycle, the weapon set and the zoom read
// their per-gun values from here.

#include <array>
#include <optional>

namespace vt::guns {

constexpr int kCount = 9;
constexpr int kLauncher = 5;
constexpr int kLauncherRockets = 3;  // the launcher counter's capacity

constexpr bool valid(int gun) { return gun >= 0 && gun < kCount; }
constexpr bool isRifle(int gun) { return gun >= 0 && gun <= 4; }
constexpr bool isLauncher(int gun) { return gun == kLauncher; }
constexpr bool isChainGun(int gun) { return gun >= 6 && gun <= 8; }

struct GunStats {
    int clipSize;         // magazine, also the bullets the bolt hands back
    float fireRate;       // seconds between shots
    float zoomedFov;      // field of view while zoomed
};

// The launcher keeps its scene values: no entry.
inline std::optional<GunStats> stats(int gun) {
    static constexpr std::array<GunStats, kCount> table{{
        {30, 0.1f, 30}, {40, 0.08f, 26}, {55, 0.06f, 22}, {70, 0.06f, 22}, {85, 0.06f, 22},
        {0, 0, 0},  // launcher
        {90, 0.1f, 35}, {110, 0.1f, 35}, {130, 0.1f, 35},
    }};
    if (!valid(gun) || isLauncher(gun)) return std::nullopt;
    return table[static_cast<size_t>(gun)];
}

}  // namespace vt::guns
