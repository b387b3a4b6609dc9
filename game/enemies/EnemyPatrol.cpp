/*
 * Walks a soldier between two end points until GameManager::sendAlert, then has it fire bursts
 * from where it stands. Each update() first checks for the alert, then steps the walk, and turns
 * the soldier towards yRot while neither walking flag is set. Reaching an end clears that walk's
 * flag and starts a pause routine, which is handed the opposite flag. After the alert,
 * StartShooting keeps itself going through restartShooting().
 */
#include "game/enemies/EnemyPatrol.h"

#include "game/enemies/SoldierSupport.h"
#include "game/level/GameManager.h"
#include "platform/core/Core.h"

namespace vt {

void EnemyPatrol::reflect(Reflector<EnemyPatrol>& r) {
    r.field("Myself", &EnemyPatrol::Myself);
    r.field("target1", &EnemyPatrol::target1);
    r.field("target2", &EnemyPatrol::target2);
    r.field("speed", &EnemyPatrol::speed);
    r.field("rotationSpeed", &EnemyPatrol::rotationSpeed);
    r.field("yRot", &EnemyPatrol::yRot);
    r.field("distance", &EnemyPatrol::distance);
    r.field("isAlert", &EnemyPatrol::isAlert);
    r.field("isWalkingLeft", &EnemyPatrol::isWalkingLeft);
    r.field("isWalkingRight", &EnemyPatrol::isWalkingRight);
    r.field("shootStartTime", &EnemyPatrol::shootStartTime);
    r.op("HurtAndShootAgain", &EnemyPatrol::HurtAndShootAgain);
    // The routines are started and stopped by these names, so a rename here must be matched in
    // every startRoutine and stopRoutine call.
    r.routine("IdleRight", &EnemyPatrol::IdleRight);
    r.routine("IdleLeft", &EnemyPatrol::IdleLeft);
    r.routine("StartShooting", &EnemyPatrol::StartShooting);
}

namespace {
constexpr int kBurstShots = 13;
constexpr float kArrivalRange = 1;  // the walk turns back this close to an end point
}  // namespace

void EnemyPatrol::start() {
    if (!Myself) Myself = transform();
    isWalkingRight = true;
    isWalkingLeft = false;
    isAlert = false;
    shootStartTime = 2;
    if (!target1 || !target2)
        Log::warn("patrolling soldier '{}' lacks an end point (target1/target2); it stands where it reaches none",
                  gameObject().path());
}

void EnemyPatrol::update() {
    // Taken before the walk, so the alert frame makes no further step; isAlert keeps it from being
    // taken twice.
    if (GameManager::sendAlert && !isAlert) takeAlert();
    if (isWalkingRight && target2 && walkTowards(*target2)) {
        isWalkingRight = false;
        startRoutine("IdleRight");
    }
    if (isWalkingLeft && target1 && walkTowards(*target1)) {
        isWalkingLeft = false;
        startRoutine("IdleLeft");
    }
    // Standing still (pausing, or firing after the alert) it faces its firing heading.
    if (!isWalkingLeft && !isWalkingRight)
        soldiers::turnTowardsYaw(transform(), yRot, static_cast<float>(rotationSpeed));
}

bool EnemyPatrol::walkTowards(const Transform& end) {
    // Measured before the step: from 1.05 away a step to 0.95 still returns false, and the next
    // frame returns true after one more step.
    distance = Vector3::distance(transform().position(), end.position());
    soldiers::runTowards(transform(), end, static_cast<float>(speed), static_cast<float>(rotationSpeed));
    return distance <= kArrivalRange;
}

// It fires from wherever the alert finds it.
void EnemyPatrol::takeAlert() {
    isAlert = true;
    isWalkingLeft = false;
    isWalkingRight = false;
    soldiers::turnTowardsYaw(transform(), yRot, static_cast<float>(speed));
    trigger("shootIdle");
    // A pause in progress is tied to a walking flag, so both are ended before firing begins.
    stopRoutine("IdleRight");
    stopRoutine("IdleLeft");
    restartShooting();
    soldiers::switchBodyTiltOn(gameObject());
}

void EnemyPatrol::HurtAndShootAgain() {
    shootStartTime = 2;
    trigger("hurt");
    restartShooting();
}

void EnemyPatrol::trigger(std::string_view name) { soldiers::trigger(Myself.get(), name); }

void EnemyPatrol::restartShooting() {
    stopRoutine("StartShooting");
    startRoutine("StartShooting");
}

Routine EnemyPatrol::IdleRight() { return soldiers::pauseAtPatrolEnd(Myself, isWalkingLeft); }

Routine EnemyPatrol::IdleLeft() { return soldiers::pauseAtPatrolEnd(Myself, isWalkingRight); }

// One burst; the reload pose holds through the next cycle's opening wait.
Routine EnemyPatrol::StartShooting() {
    co_await wait(shootStartTime);
    // Shots 6 and 13 hurt, so a full burst hurts twice; the gap is also waited after the last
    // shot, before the reload.
    for (int shot = 1; shot <= kBurstShots; ++shot) {
        trigger("shoot");
        soldiers::fireMuzzle(gameObject());
        if (shot == 6 || shot == kBurstShots) soldiers::hurtPlayerByEnemyShot(gameObject());
        co_await wait(soldiers::kBurstShotGap);
    }
    trigger("reload");
    // Ends this routine by name and starts a new one, which reads shootStartTime afresh.
    restartShooting();
}

}  // namespace vt
