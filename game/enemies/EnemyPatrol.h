#pragma once
// EnemyPatrol: a soldier that walks back and forth between two points,
// pausing 5 s at each end, until the alert. Then it stops where it stands,
// turns to its firing heading and fires long bursts until it dies.

#include "game/enemies/HitReaction.h"
#include "platform/core/Behaviour.h"

namespace vt {

class EnemyPatrol : public Behaviour, public HitReaction {
public:
    Ref<Transform> Myself;   // carries the animation state machine; the own object when unset
    Ref<Transform> target1;  // left end
    Ref<Transform> target2;  // right end
    int speed = 0;           // walk speed, units per second
    int rotationSpeed = 0;   // turn rate factor
    float yRot = 0;          // firing heading, local yaw in degrees
    float distance = 0;      // to the end point walked to
    bool isAlert = false;
    bool isWalkingLeft = false;
    bool isWalkingRight = false;
    float shootStartTime = 2;  // wait before a burst; 2 from start and after every hit

    void HurtAndShootAgain() override;

    static void reflect(Reflector<EnemyPatrol>& r);

private:
    void start() override;
    void update() override;

    void takeAlert();
    // One walking step towards `end`; true once within a unit of it.
    bool walkTowards(const Transform& end);
    void trigger(std::string_view name);
    void restartShooting();

    Routine IdleRight();
    Routine IdleLeft();
    Routine StartShooting();
};

}  // namespace vt
