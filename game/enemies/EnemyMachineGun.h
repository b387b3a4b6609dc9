#pragma once
// EnemyMachineGun: the machine gunner. On the area's alert it turns towards
// its heading and opens fire where it stands: bursts of thirteen shots, two
// of which hurt the player. A scene may also send it running to a spot,
// where it only opens fire when it faces its heading exactly.

#include "game/enemies/HitReaction.h"
#include "platform/core/Behaviour.h"

namespace vt {

class EnemyMachineGun final : public Behaviour, public HitReaction {
public:
    Ref<Transform> Myself;   // carries the animation state machine; the own object when left empty
    Ref<Transform> target1;  // the firing spot
    int speed = 0;
    float distance = 0;
    bool isAlert = false;
    bool isRunning = false;  // only a scene sets it
    bool isReached = false;
    float yRot = 0;            // firing heading, degrees
    float shootStartTime = 2;  // pause before a burst

    void HurtAndShootAgain() override;
    void FireSound();

    static void reflect(Reflector<EnemyMachineGun>& r);

private:
    void start() override;
    void update() override;
    Routine StartShooting();
    void restartShooting();
    void animate(std::string_view triggerName);

    bool warnedNoTarget_ = false;
};

}  // namespace vt
