#pragma once
// Hit_Helicopter: the receiver of an enemy helicopter. Hits and launcher
// blasts wear its health and bar down; at 0 it blows up once (guarded by its
// HelicopterAi), is counted as a kill, and the wreck falls and stays.

#include "game/enemies/AS_BulletHiter.h"
#include "platform/visual/Material.h"

namespace vt {

class GuiTexture;
class HelicopterAi;

class Hit_Helicopter : public AS_BulletHiter {
public:
    Ref<GuiTexture> healthBar;
    Ref<GameObject> blastParticle;  // shown at the explosion
    int objectHealth = 0;
    float radius = 1000;  // not used by the helicopter
    float power = 1000;   // not used by the helicopter
    Material objectBlastMaterial;
    int healthDecreaseFactor = 0;         // health per hit, from the gun's row
    float healthBarDecreaseValue = 0;     // pixels off the bar per hit
    float healthBarDecreaseValueWidth = 0;  // equal steps the full bar is cut into

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    // Area damage: `value` hits' worth at once (the launcher blast passes 300).
    void DamageHeli(int value);
    void BlastObject();
    void TakeGunRow();
    void AssignHealthBarValue();

    static void reflect(Reflector<Hit_Helicopter>& r);

private:
    void start() override;
    void takeDamage(int health, float bar);
    HelicopterAi* ai() const;
};

}  // namespace vt
