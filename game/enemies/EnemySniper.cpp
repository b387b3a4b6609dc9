/*
 * Drives a stationary shooter from a single timed routine. start() settles the references and
 * launches the routine, which calls shot() and the pose methods in turn and finally relaunches
 * itself by name. update() only refreshes the ground flag, so nothing there can hold up or hasten
 * a shot.
 */
#include "game/enemies/EnemySniper.h"

#include "game/enemies/SoldierSupport.h"
#include "platform/core/Core.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"

namespace vt {

void EnemySniper::reflect(Reflector<EnemySniper>& r) {
    r.field("GravityMult", &EnemySniper::GravityMult);
    r.field("Slip", &EnemySniper::Slip);
    r.field("fallvelocity", &EnemySniper::fallvelocity);
    r.field("moveDirection", &EnemySniper::moveDirection);
    r.field("Myself", &EnemySniper::Myself);
    r.field("characterController", &EnemySniper::characterController);
    r.field("DistanceToGround", &EnemySniper::DistanceToGround);
    r.field("isGrounded", &EnemySniper::isGrounded);
    r.op("ShootAnimationCount", &EnemySniper::ShootAnimationCount);
    r.op("ReloadAnimation", &EnemySniper::ReloadAnimation);
    r.op("Idle", &EnemySniper::Idle);
    r.op("hurtAnimationCount", &EnemySniper::hurtAnimationCount);
    r.routine("CheckAnimation", &EnemySniper::CheckAnimation);
}

// These codes belong to the sniper's state machine: hurt is 3 here but 1 in EnemyShotGun, so the
// two sets can't be swapped.
void EnemySniper::ShootAnimationCount() { soldiers::setAnimCount(Myself.get(), 0); }
void EnemySniper::ReloadAnimation() { soldiers::setAnimCount(Myself.get(), 1); }
void EnemySniper::Idle() { soldiers::setAnimCount(Myself.get(), 2); }
void EnemySniper::hurtAnimationCount() { soldiers::setAnimCount(Myself.get(), 3); }

void EnemySniper::start() {
    if (!Myself) Myself = transform();
    if (!characterController) characterController = soldiers::characterCapsuleOf(gameObject());
    startRoutine("CheckAnimation");
}

void EnemySniper::update() { isGrounded = soldiers::groundBelow(characterController.get(), DistanceToGround); }

void EnemySniper::shot() {
    soldiers::fireMuzzle(gameObject());
    // No amount is passed, unlike the shotgun's fixed 5; the shared helper settles it.
    soldiers::hurtPlayerByEnemyShot(gameObject());
    ShootAnimationCount();
}

// Two aimed shots a cycle, each followed by a reload and a long idle.
Routine EnemySniper::CheckAnimation() {
    co_await wait(1.5f);
    // Each half lasts 1 + 2 + 5 = 8 s, so shots fall at 1.5 and 9.5 s. The cycle ends at 17.5 s
    // and the next shot comes at 19 s, after the opening wait.
    for (int half = 0; half < 2; ++half) {
        shot();
        co_await wait(1);
        ReloadAnimation();
        co_await wait(2);
        Idle();
        co_await wait(5);
    }
    startRoutine("CheckAnimation");
}

}  // namespace vt
