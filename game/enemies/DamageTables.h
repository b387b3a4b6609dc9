#pragma once
// How much one hit of each gun takes off each kind of target, and how many
// equal steps the target's health bar is cut into. A receiver takes its row
// once, shortly after it starts, and keeps it for life.

#include <array>
#include <optional>

namespace vt::damage {

struct Row {
    int perHit;      // hit points (soldier) or health (vehicle) per hit
    float barSteps;  // the full bar is cut into this many steps
};

constexpr int kGunCount = 9;

// Indexed by gun number: 0-4 rifles, 5 the rocket launcher, 6-8 chain guns.
inline constexpr std::array<Row, kGunCount> kSoldier{{
    {1, 10}, {2, 5}, {3, 3.4f}, {3, 3.4f}, {3, 3.4f}, {5, 2}, {5, 2}, {5, 2}, {5, 2},
}};
inline constexpr std::array<Row, kGunCount> kHelicopter{{
    {1, 500}, {2, 350}, {4, 250}, {4, 250}, {4, 250}, {25, 20}, {4, 250}, {4, 250}, {4, 250},
}};
inline constexpr std::array<Row, kGunCount> kTank{{
    {15, 33.33f}, {20, 25}, {20, 25}, {20, 25}, {20, 25}, {25, 20}, {25, 20}, {25, 20}, {25, 20},
}};

// A gun number the table does not know hits a soldier like the heavy guns.
inline constexpr Row kSoldierOtherGun{5, 2};

constexpr bool known(int gun) { return gun >= 0 && gun < kGunCount; }

constexpr Row soldierRow(std::optional<int> gun) {
    return gun && known(*gun) ? kSoldier[static_cast<size_t>(*gun)] : kSoldierOtherGun;
}
// Vehicles keep whatever row they have for a gun number the table does not know.
constexpr std::optional<Row> helicopterRow(std::optional<int> gun) {
    if (!gun || !known(*gun)) return std::nullopt;
    return kHelicopter[static_cast<size_t>(*gun)];
}
constexpr std::optional<Row> tankRow(std::optional<int> gun) {
    if (!gun || !known(*gun)) return std::nullopt;
    return kTank[static_cast<size_t>(*gun)];
}

}  // namespace vt::damage
