#pragma once
// EnemySniper: fires from the moment its area switches on, without waiting
// for the alert and without reacting to hits: two aimed shots per 17.5 s
// cycle, each hurting the player by the level's per-shot value. Its
// animation state machine follows the integer "animCount".

#include "platform/core/Behaviour.h"

namespace vt {

class Collider;

class EnemySniper final : public Behaviour {
public:
    float GravityMult = 1;  // not used
    float Slip = 10;        // not used
    float fallvelocity = 0;
    Vector3 moveDirection;
    Ref<Transform> Myself;              // carries the animation state machine; the own object when left empty
    Ref<Collider> characterController;  // the object's capsule, taken at start
    float DistanceToGround = 0.1f;
    bool isGrounded = false;  // kept up to date; nothing reads it

    void ShootAnimationCount();
    void ReloadAnimation();
    void Idle();
    void hurtAnimationCount();

    static void reflect(Reflector<EnemySniper>& r);

private:
    void start() override;
    void update() override;
    Routine CheckAnimation();
    void shot();
};

}  // namespace vt
