#pragma once
// CurrentGunHandling: the player's weapon set. The level stops the fire at
// its end; guns, swaps and counters arrive with the weapons.

#include "platform/core/Core.h"

namespace vt {

class CurrentGunHandling : public Behaviour {
public:
    bool isShooting = false;

    void StopShoot() { isShooting = false; }

    static void reflect(Reflector<CurrentGunHandling>& r) {
        r.field("isShooting", &CurrentGunHandling::isShooting);
        r.op("StopShoot", &CurrentGunHandling::StopShoot);
    }
};

}  // namespace vt
