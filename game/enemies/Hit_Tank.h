#pragma once
// Hit_Tank: the receiver of a tank. Hits and launcher blasts wear its health
// and bar down; at 0 it blows up once (guarded by its EnemyTank), stops
// firing, is counted as a kill and is removed 5 s later.

#include "game/enemies/VehicleHit.h"
#include "platform/visual/Material.h"

namespace vt {

class Hit_Tank : public VehicleHit<EnemyTank> {
public:
    Material objectBlastMaterialGun;  // burnt turret gun
    Ref<GameObject> gunMaterial;      // the turret gun whose material is swapped

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    // Area damage: `value` hits' worth at once (the launcher blast passes 30).
    void DamageTank(int value) { takeHits(value); }
    void BlastObject() override;

    static void reflect(Reflector<Hit_Tank>& r);

private:
    std::optional<damage::Row> rowFor(std::optional<int> gun) const override { return damage::tankRow(gun); }
};

}  // namespace vt
