#pragma once
// Enemy: the rifleman. Waits for the area's alert, runs to its firing spot,
// turns to its firing heading and then loops its shooting routine, which
// hurts the player once per cycle. A body hit restarts the cycle with a 2 s
// pause, even while it still runs.
//
// RiflemanBehaviour holds what the rifleman and the rifleman in cover
// (EnemyHideShoot) share: the fields, the run and the hit reaction; each
// kind registers its own "StartShooting" routine.

#include "game/enemies/HitReaction.h"
#include "platform/core/Behaviour.h"

namespace vt {

class RiflemanBehaviour : public Behaviour, public HitReaction {
public:
    Ref<Transform> Myself;  // carries the animation state machine; the own object when left empty
    Ref<Transform> target;  // the firing spot; its rotation is the one to take while running
    int speed = 0;          // units per second, also the turn rate factor
    float distance = 0;     // to target, while running
    bool isAlert = false;
    bool isRunning = false;
    bool isReached = false;
    float yRot = 0;            // firing heading: local yaw, 0 to 360
    float yRot2 = 0;           // not used
    float shootStartTime = 0;  // pause before a cycle's shots; 2 after every hit

    void HurtAndShootAgain() override;

    // Defined in RiflemanReflect.h, for the .cpp files that reflect riflemen.
    template <class T> static void reflectShared(Reflector<T>& r);

protected:
    void start() override;
    void update() override;
    // Stops the running cycle, wherever it is, and begins a new one.
    void restartShooting();
    // Begins a cycle when none runs (the arrival at the spot).
    void startShootingUnlessRunning();
    void animate(std::string_view triggerName);
    void shootVisible();  // one projectile from the muzzle

private:
    bool warnedNoTarget_ = false;  // said once that it has no spot
};

class Enemy final : public RiflemanBehaviour {
public:
    void FireSound();

    static void reflect(Reflector<Enemy>& r);

private:
    Routine StartShooting();
};

}  // namespace vt
