/*
 * Runs a soldier on a fixed timetable. start() fills the references the scene left empty and
 * launches a named routine, which fires, reloads and idles by the clock and then launches itself
 * again. Shots and poses all end in one integer set through Myself, so the latest call decides the
 * pose. update() works beside the routine and handles only the ground flag and the run.
 */
#include "game/enemies/EnemyShotGun.h"

#include "game/enemies/SoldierSupport.h"
#include "platform/core/Core.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"

namespace vt {

namespace {

// A shotgun blast always costs the same, whatever the level's per-shot value.
constexpr float kShotHurt = 5;

}  // namespace

void EnemyShotGun::reflect(Reflector<EnemyShotGun>& r) {
    r.field("GravityMult", &EnemyShotGun::GravityMult);
    r.field("Slip", &EnemyShotGun::Slip);
    r.field("fallvelocity", &EnemyShotGun::fallvelocity);
    r.field("moveDirection", &EnemyShotGun::moveDirection);
    r.field("Myself", &EnemyShotGun::Myself);
    r.field("characterController", &EnemyShotGun::characterController);
    r.field("isRunning", &EnemyShotGun::isRunning);
    r.field("isRunRandomly", &EnemyShotGun::isRunRandomly);
    r.field("target", &EnemyShotGun::target);
    r.field("speed", &EnemyShotGun::speed);
    r.field("distance", &EnemyShotGun::distance);
    r.field("time", &EnemyShotGun::time);
    r.field("currentTargetPos", &EnemyShotGun::currentTargetPos);
    r.field("wayPointList", &EnemyShotGun::wayPointList);
    r.field("targetWayPoint", &EnemyShotGun::targetWayPoint);
    r.field("rotationSpeed", &EnemyShotGun::rotationSpeed);
    r.field("currentWayPoint", &EnemyShotGun::currentWayPoint);
    r.field("DistanceToGround", &EnemyShotGun::DistanceToGround);
    r.field("isGrounded", &EnemyShotGun::isGrounded);
    r.op("ShootAnimationCount", &EnemyShotGun::ShootAnimationCount);
    r.op("hurtAnimationCount", &EnemyShotGun::hurtAnimationCount);
    r.op("ReloadAnimation", &EnemyShotGun::ReloadAnimation);
    r.op("Idle", &EnemyShotGun::Idle);
    r.op("RunAnimation", &EnemyShotGun::RunAnimation);
    // startRoutine() asks for the cycle by this string, so the name here and those in start() and
    // CheckAnimation() must change together.
    r.routine("CheckAnimation", &EnemyShotGun::CheckAnimation);
}

// The numbers are this soldier's own codes and must match its state machine: reload is 2 and idle
// 3 here, but 1 and 2 in EnemySniper.
void EnemyShotGun::ShootAnimationCount() { soldiers::setAnimCount(Myself.get(), 0); }
void EnemyShotGun::hurtAnimationCount() { soldiers::setAnimCount(Myself.get(), 1); }
void EnemyShotGun::ReloadAnimation() { soldiers::setAnimCount(Myself.get(), 2); }
void EnemyShotGun::Idle() { soldiers::setAnimCount(Myself.get(), 3); }
void EnemyShotGun::RunAnimation() { soldiers::setAnimCount(Myself.get(), 4); }

void EnemyShotGun::start() {
    // Comes before the routine starts, because its shots and poses write through Myself.
    if (!Myself) Myself = transform();
    if (!characterController) characterController = soldiers::characterCapsuleOf(gameObject());
    startRoutine("CheckAnimation");
}

void EnemyShotGun::update() {
    isGrounded = soldiers::groundBelow(characterController.get(), DistanceToGround);
    if (isRunning && target) soldiers::runTowards(transform(), *target, static_cast<float>(speed));
}

void EnemyShotGun::shot() {
    soldiers::fireMuzzle(gameObject());
    // The health loss is a direct call in the same step as the muzzle, with no flight delay; a
    // full cycle costs 4 x 5 = 20.
    soldiers::hurtPlayer(kShotHurt, gameObject());
    ShootAnimationCount();
}

// Two shots, a reload, a short idle, two more shots; then a fresh cycle.
Routine EnemyShotGun::CheckAnimation() {
    co_await wait(0.1f);
    shot();
    co_await wait(1);
    shot();
    co_await wait(1);
    ReloadAnimation();
    co_await wait(2);
    Idle();
    co_await wait(2);
    shot();
    co_await wait(1);
    shot();
    co_await wait(1);
    // A restart begins with the 0.1 s wait again: shots fall at 0.1, 1.1, 6.1 and 7.1 s, and the
    // next cycle's first at 8.2 s.
    startRoutine("CheckAnimation");
}

}  // namespace vt
