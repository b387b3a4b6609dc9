#pragma once
// VehicleHit: what the receivers of the enemy vehicles (Hit_Helicopter,
// Hit_Tank) share. Shortly after it starts it takes its gun's row (health per
// hit, bar steps) and cuts its bar into those steps; every hit, and a
// launcher blast worth several hits at once, wears health and bar down, and
// at 0 the vehicle blows up once: its behaviour `Ai` (HelicopterAi,
// EnemyTank) keeps isActive until the blow-up clears it, so the wreck can be
// hit again without being counted again.

#include <optional>

#include "game/enemies/AS_BulletHiter.h"
#include "game/enemies/DamageTables.h"
#include "platform/visual/Material.h"

namespace vt {

class EnemyTank;
class GuiTexture;
class HelicopterAi;

template <class Ai> class VehicleHit : public AS_BulletHiter {
public:
    Ref<GuiTexture> healthBar;
    Ref<GameObject> blastParticle;  // shown at the explosion
    int objectHealth = 0;
    float radius = 1000;  // not used
    float power = 1000;   // the tank's upward push at its blow-up; not used by the helicopter
    Material objectBlastMaterial;
    int healthDecreaseFactor = 0;         // health per hit, from the gun's row
    float healthBarDecreaseValue = 0;     // pixels off the bar per hit
    float healthBarDecreaseValueWidth = 0;  // equal steps the full bar is cut into

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    virtual void BlastObject() = 0;
    void TakeGunRow();
    void AssignHealthBarValue();

protected:
    void start() override;
    // Area damage: `value` hits' worth at once.
    void takeHits(int value);
    GameObject& vehicle() const { return RootObject ? *RootObject : gameObject(); }
    Ai* behaviour() const;

private:
    // The vehicle's row of the damage tables for a gun; none keeps the row it has.
    virtual std::optional<damage::Row> rowFor(std::optional<int> gun) const = 0;
    void takeDamage(int health, float bar);
};

extern template class VehicleHit<HelicopterAi>;
extern template class VehicleHit<EnemyTank>;

}  // namespace vt
