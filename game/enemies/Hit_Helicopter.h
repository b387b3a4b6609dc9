#pragma once
// Hit_Helicopter: the receiver of an enemy helicopter. Hits and launcher
// blasts wear its health and bar down; at 0 it blows up once (guarded by its
// HelicopterAi), is counted as a kill, and the wreck falls and stays.

#include "game/enemies/VehicleHit.h"
#include "platform/visual/Material.h"

namespace vt {

class Hit_Helicopter : public VehicleHit<HelicopterAi> {
public:
    // Area damage: `value` hits' worth at once (the launcher blast passes 300).
    void DamageHeli(int value) { takeHits(value); }
    void BlastObject() override;

    static void reflect(Reflector<Hit_Helicopter>& r);

private:
    std::optional<damage::Row> rowFor(std::optional<int> gun) const override { return damage::helicopterRow(gun); }
};

}  // namespace vt
