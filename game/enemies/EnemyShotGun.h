#pragma once
// EnemyShotGun: fires from the moment its area switches on and ignores hits:
// four shots per 8.1 s cycle, each hurting the player by a fixed 5. A scene
// may send it running to a spot, where it then stays. Its animation state
// machine follows the integer "animCount".

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Collider;

class EnemyShotGun final : public Behaviour {
public:
    float GravityMult = 1;  // not used
    float Slip = 10;        // not used
    float fallvelocity = 0;
    Vector3 moveDirection;
    Ref<Transform> Myself;              // carries the animation state machine; the own object when left empty
    Ref<Collider> characterController;  // the object's capsule, taken at start
    bool isRunning = false;             // scene setting: run to target
    bool isRunRandomly = false;         // not used
    Ref<Transform> target;
    int speed = 0;
    float distance = 0;                        // not used
    int time = 0;                              // not used
    std::string currentTargetPos;              // not used
    std::vector<Ref<Transform>> wayPointList;  // not used
    Ref<Transform> targetWayPoint;             // not used
    float rotationSpeed = 10;                  // not used
    int currentWayPoint = 0;                   // not used
    float DistanceToGround = 0.1f;
    bool isGrounded = false;  // kept up to date; nothing reads it

    void ShootAnimationCount();
    void hurtAnimationCount();
    void ReloadAnimation();
    void Idle();
    void RunAnimation();

    static void reflect(Reflector<EnemyShotGun>& r);

private:
    void start() override;
    void update() override;
    Routine CheckAnimation();
    void shot();
};

}  // namespace vt
