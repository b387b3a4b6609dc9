#pragma once
// Hit_Body: the receiver on a soldier's body collider. Each hit makes the
// soldier react, takes hit points off its DamageManager and narrows its
// floating bar; the DamageManager decides the death on its next frame.

#include "game/enemies/AS_BulletHiter.h"

namespace vt {

class DamageManager;

class Hit_Body : public AS_BulletHiter {
public:
    int healthDecreaseFactor = 0;         // hit points per hit, from the gun's row
    float healthBarDecreaseValue = 0;     // pixels off the bar per hit
    float healthBarDecreaseValueWidth = 0;  // equal steps the full bar is cut into
    static inline bool beforedie = false;   // declared, not used

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    // Takes the soldier row of the gun the player holds now.
    void TakeGunRow();
    // One bar step: the bar's width now over the number of steps.
    void AssignHealthBarValue();

    static void reflect(Reflector<Hit_Body>& r);

private:
    void start() override;
    DamageManager* damage() const;
};

}  // namespace vt
