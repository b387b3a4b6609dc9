#pragma once
// Hit_Tank: the receiver of a tank. Hits and launcher blasts wear its health
// and bar down; at 0 it blows up once (guarded by its EnemyTank), stops
// firing, is counted as a kill and is removed 5 s later.

#include "game/enemies/AS_BulletHiter.h"
#include "platform/render/Material.h"

namespace vt {

class EnemyTank;
class GuiTexture;

class Hit_Tank : public AS_BulletHiter {
public:
    Ref<GuiTexture> healthBar;
    Ref<GameObject> blastParticle;  // shown at the explosion
    int objectHealth = 0;
    float radius = 1000;  // not used
    float power = 1000;   // the upward push of the blow-up
    Material objectBlastMaterial;
    Material objectBlastMaterialGun;  // burnt turret gun
    Ref<GameObject> gunMaterial;      // the turret gun whose material is swapped
    int healthDecreaseFactor = 0;         // health per hit, from the gun's row
    float healthBarDecreaseValue = 0;     // pixels off the bar per hit
    float healthBarDecreaseValueWidth = 0;  // equal steps the full bar is cut into

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    // Area damage: `value` hits' worth at once (the launcher blast passes 30).
    void DamageTank(int value);
    void BlastObject();
    void TakeGunRow();
    void AssignHealthBarValue();

    static void reflect(Reflector<Hit_Tank>& r);

private:
    void start() override;
    void takeDamage(int health, float bar);
    GameObject& tank() const;
    EnemyTank* behaviour() const;
};

}  // namespace vt
