#pragma once
// HelicopterAi: an enemy helicopter. As soon as it starts it flies to
// `target`; within 3 units it slides to its first hover position and starts
// its attack cycle without waiting for the alert: three shots, a banking
// slide to the second hover position, three shots, a slide back, and again.
// Every shot hurts the player 0.5 s later, with a camera shake. The blow-up
// (Hit_Helicopter) clears isActive and switches the behaviour off, which
// ends the cycle.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class HelicopterAi : public Behaviour {
public:
    Ref<Transform> target;         // approach point
    Ref<Transform> reachedTarget;  // first hover position
    Ref<Transform> changeTarget;   // second hover position
    Ref<GameObject> player;        // not used
    bool isRunning = true;  // approaching target
    bool isReached = false;  // its attack cycle has begun
    float distance = 0;      // to target
    float smoothPosition = 0;  // seconds of a slide; the cycle waits smoothPosition - 4 s first
    float smoothRotation = 0;  // seconds of a turn
    float speed = 0;           // approach speed, also its turn rate
    std::vector<Ref<GameObject>> guns;  // muzzles, each with an EnemyShoot
    bool isActive = true;  // true until the helicopter blows up

    // Gunfire and a shot from every muzzle.
    void Shoot();
    // Camera shake and 4 off the player's health; runs 0.5 s after a shot.
    void ShakeScreen();

    static void reflect(Reflector<HelicopterAi>& r);

private:
    void start() override;
    void update() override;
    void onDisable() override;
    Routine HelicopterBehaviour();
    Routine salvo();
    void shot();
    void slideTo(const Transform& hover, float bank);
};

}  // namespace vt
