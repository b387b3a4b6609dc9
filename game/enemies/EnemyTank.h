#pragma once
// EnemyTank: a tank of an area. Once the area is alerted it fires a cycle of
// three shells, 4 to 7 s apart, for as long as it stands; every shell hurts
// the player 0.5 s after it leaves the barrel, with a camera shake, and the
// middle shell of each cycle hurts twice. Its blow-up (Hit_Tank) clears
// isActive, stops "CheckAnimations" and switches the behaviour off.

#include "platform/core/Behaviour.h"

namespace vt {

class EnemyTank : public Behaviour {
public:
    bool isAlert = false;
    bool isActive = true;  // true until the tank blows up
    int randomShootTime = 0;  // seconds until the next shell

    // Camera shake and 8 off the player's health; runs 0.5 s after a shell.
    void ShakeScreen();

    static void reflect(Reflector<EnemyTank>& r);

private:
    void start() override;
    void update() override;
    Routine CheckAnimations();
    void tankShot();
};

}  // namespace vt
