/*
 * Helpers that soldier behaviours call with their own objects; nothing is stored here between
 * calls. The movement helpers advance one frame by Time::deltaTime, so the caller repeats them
 * each frame. Shots at the player go to the HUD for the damage and to HitFeedback for the
 * direction, and pauseAtPatrolEnd alone runs over several frames.
 */
#include "game/enemies/SoldierSupport.h"

#include "game/enemies/BodyRotateSegmentEnemy.h"
#include "game/enemies/EnemyShoot.h"
#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/HitFeedback.h"
#include "platform/anim/Anim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace vt::soldiers {

namespace {

Animator* animatorOf(Transform* animated) {
    return animated ? animated->gameObject().getComponent<Animator>() : nullptr;
}

}  // namespace

// The soldier triggers the behaviours set; see trigger().
constexpr std::string_view kSoldierTriggers[] = {"run", "shootIdle", "shoot", "reload", "hurt", "hide", "walk", "idle"};

// hasParameter limits the resets to triggers this Animator has; `name` itself is set without that
// check.
void trigger(Transform* animated, std::string_view name) {
    Animator* animator = animatorOf(animated);
    if (!animator) return;
    // A trigger waits while a blend runs; one set in the same frame as a
    // later one (the alert's "run" and the arrival's "shootIdle") would
    // otherwise play after it. The latest one wins.
    for (std::string_view other : kSoldierTriggers)
        if (other != name && animator->hasParameter(other)) animator->resetTrigger(other);
    animator->setTrigger(name);
}

void setAnimCount(Transform* animated, int value) {
    if (Animator* animator = animatorOf(animated)) animator->setInteger("animCount", value);
}

void hurtPlayer(float value, const GameObject& shooter) {
    HUD* hud = HUD::_instance.get();
    // Without a HUD the function ends here, so HitFeedback shows no hit direction for damage that
    // was not dealt.
    if (!hud) {
        Log::warn("an enemy shot of {} finds no HUD to hurt the player through", value);
        return;
    }
    hud->HurtPlayer(value);
    HitFeedback::HurtFrom(shooter.transform().position());
}

void hurtPlayerByEnemyShot(const GameObject& shooter) { hurtPlayer(GameManager::PlayerHurtValueForEnemies, shooter); }

EnemyShoot* muzzleOf(GameObject& soldier) { return soldier.getComponentInChildren<EnemyShoot>(true); }

void fireMuzzle(GameObject& soldier) {
    if (EnemyShoot* muzzle = muzzleOf(soldier)) muzzle->Shoot();
}

void switchBodyTiltOn(GameObject& soldier) {
    if (auto* tilt = soldier.getComponent<BodyRotateSegmentEnemy>()) tilt->setEnabled(true);
}

void runTowards(Transform& self, const Transform& target, float speed) { runTowards(self, target, speed, speed); }

void runTowards(Transform& self, const Transform& target, float speed, float turnRate) {
    const float dt = Time::deltaTime();
    // moveTowards stops at the target instead of passing it. At speed 4 and a frame of 0.02 s the
    // step is at most 0.08.
    self.setPosition(Vector3::moveTowards(self.position(), target.position(), speed * dt));
    // Covers a share of the angle still left, not a fixed angle: turnRate 4 at 0.02 s closes 8%
    // per frame, so the turn slows as it nears the target.
    self.setRotation(Quaternion::slerp(self.rotation(), target.rotation(), dt * turnRate));
}

// Both references are used again after the waits, so the pointer and the flag must outlive the
// routine. It only ever sets `walkOn` to true; clearing it is up to the caller.
Routine pauseAtPatrolEnd(const Ref<Transform>& animated, bool& walkOn) {
    co_await nextFrame();
    trigger(animated.get(), "idle");
    co_await wait(kPatrolPause);
    walkOn = true;
    trigger(animated.get(), "walk");
}

void turnTowardsYaw(Transform& self, float yRot, float speed) {
    // Pitch and roll are read back from the present rotation, so only the yaw differs in the goal.
    const Vector3 e = self.localEulerAngles();
    self.setLocalRotation(
        Quaternion::slerp(self.localRotation(), Quaternion::euler(e.x, yRot, e.z), Time::deltaTime() * speed));
}

Collider* characterCapsuleOf(GameObject& soldier) {
    if (auto* capsule = soldier.getComponent<CapsuleCollider>()) return capsule;
    return soldier.getComponent<Collider>();
}

// The distance counts from the centre of the bounds, not from the feet, so it must include half
// the height. The extra 0.1 tolerates small gaps: a distance of 1 gives a ray of 1.1.
bool groundBelow(const Collider* capsule, float distanceToGround) {
    if (!capsule) return false;
    // The ray starts inside the soldier's own collider, which rays ignore.
    return Physics::raycast(capsule->bounds().center, Vector3::down(), distanceToGround + 0.1f).has_value();
}

}  // namespace vt::soldiers
