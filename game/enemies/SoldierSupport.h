#pragma once
// What every soldier behaviour does the same way: poke its animation state
// machine, hurt the player through the HUD, fire its muzzle, switch its body
// tilt, step a run, a turn or a patrol pause, and find its capsule and the
// ground under it. (Its fire sounds are scene sounds: SceneSound.h.)

#include <string_view>

#include "platform/core/Behaviour.h"

namespace vt {

class Collider;
class EnemyShoot;

namespace soldiers {

// Between two shots of a burst.
constexpr float kBurstShotGap = 0.2f;
// At either end of a patrol walk.
constexpr float kPatrolPause = 5;

// A trigger or the "animCount" value on the Animator of `animated`; nothing
// when it has none (a soldier without animations still fights). Setting a
// soldier trigger clears the other soldier triggers still waiting.
void trigger(Transform* animated, std::string_view name);
void setAnimCount(Transform* animated, int value);

// HUD.HurtPlayer(value); a warning when the level has no HUD.
void hurtPlayer(float value, const GameObject& shooter);
// The level's per-shot value, GameManager.PlayerHurtValueForEnemies.
void hurtPlayerByEnemyShot(const GameObject& shooter);

// The soldier's muzzle (the first EnemyShoot among its children, itself
// included), and one visible shot from it.
EnemyShoot* muzzleOf(GameObject& soldier);
void fireMuzzle(GameObject& soldier);

// Switches the BodyRotateSegmentEnemy of the soldier on.
void switchBodyTiltOn(GameObject& soldier);

// One frame of running: towards `target` by at most speed × frame time,
// turning towards the target's rotation by frame time × speed.
void runTowards(Transform& self, const Transform& target, float speed);
// The same with its own turn rate (a patrol walks at one pace and turns at another).
void runTowards(Transform& self, const Transform& target, float speed, float turnRate);
// The pause at an end of a patrol walk, started on arrival: from the next
// frame the soldier stands idle for kPatrolPause, then `walkOn` is set and it
// walks again. `animated` is its Myself, read at each trigger.
Routine pauseAtPatrolEnd(const Ref<Transform>& animated, bool& walkOn);
// One frame of turning the local rotation towards the local yaw `yRot`,
// keeping pitch and roll, by frame time × speed.
void turnTowardsYaw(Transform& self, float yRot, float speed);
// The collision capsule a soldier stands in: its CapsuleCollider, else any
// collider it has; null when it has none.
Collider* characterCapsuleOf(GameObject& soldier);
// Ground below the centre of the collider's bounds within reach; false without a collider.
bool groundBelow(const Collider* capsule, float distanceToGround);

}  // namespace soldiers
}  // namespace vt
