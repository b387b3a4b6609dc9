#pragma once
// ShipTank: an armed ship of an area. It fires one shot as it starts; once
// the area is alerted it fires a cycle of three shots, 4 to 7 s apart, and
// hurts the player by 1 once per cycle, until it is removed. It has no
// blow-up of its own.

#include "platform/core/Behaviour.h"

namespace vt {

class ShipTank : public Behaviour {
public:
    bool isAlert = false;
    bool isActive = false;  // not used: a ship fires until it is removed
    int randomShootTime = 0;

    static void reflect(Reflector<ShipTank>& r);

private:
    void start() override;
    void update() override;
    Routine CheckAnimations();
    void fireMuzzle();
};

}  // namespace vt
