#include "game/enemies/EnemyMachineGun.h"

#include "game/enemies/SceneSound.h"
#include "game/enemies/SoldierSupport.h"
#include "game/level/GameManager.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

constexpr float kBurstPause = 2;  // shootStartTime at the start and after every hit
constexpr int kShotsPerBurst = 13;
constexpr float kReloadSeconds = 4;

}  // namespace

void EnemyMachineGun::reflect(Reflector<EnemyMachineGun>& r) {
    r.field("Myself", &EnemyMachineGun::Myself);
    r.field("target1", &EnemyMachineGun::target1);
    r.field("speed", &EnemyMachineGun::speed);
    r.field("distance", &EnemyMachineGun::distance);
    r.field("isAlert", &EnemyMachineGun::isAlert);
    r.field("isRunning", &EnemyMachineGun::isRunning);
    r.field("isReached", &EnemyMachineGun::isReached);
    r.field("yRot", &EnemyMachineGun::yRot);
    r.field("shootStartTime", &EnemyMachineGun::shootStartTime);
    r.op("HurtAndShootAgain", &EnemyMachineGun::HurtAndShootAgain);
    r.op("FireSound", &EnemyMachineGun::FireSound);
    r.routine("StartShooting", &EnemyMachineGun::StartShooting);
}

void EnemyMachineGun::start() {
    shootStartTime = kBurstPause;
    if (!Myself) Myself = transform();
    isReached = false;
    isAlert = false;
}

void EnemyMachineGun::update() {
    const float turnRate = static_cast<float>(speed);
    if (GameManager::sendAlert && !isAlert) {
        isAlert = true;
        soldiers::turnTowardsYaw(transform(), yRot, turnRate);
        restartShooting();
        soldiers::switchBodyTiltOn(gameObject());
    }
    if (isRunning && !isReached) {
        if (target1) {
            distance = Vector3::distance(transform().position(), target1->position());
            soldiers::runTowards(transform(), *target1, turnRate);
        } else if (!warnedNoTarget_) {
            Log::warn("machine gunner '{}' runs with no firing spot (target1); it stops where it stands",
                      gameObject().path());
            warnedNoTarget_ = true;
        }
    }
    // Arrival and heading are tested for exact equality: a gunner that never
    // lands on yRot exactly keeps turning and waits for the alert instead.
    if (distance == 0 && isRunning) {
        isReached = true;
        animate("shootIdle");
        soldiers::switchBodyTiltOn(gameObject());
        if (transform().eulerAngles().y == yRot) {
            isRunning = false;
            // The alert may have opened fire on the way; a second burst beside
            // it would never end, since each cycle starts the next one.
            if (!isRoutineRunning("StartShooting")) startRoutine("StartShooting");
        }
        soldiers::turnTowardsYaw(transform(), yRot, turnRate);
    }
}

void EnemyMachineGun::HurtAndShootAgain() {
    shootStartTime = kBurstPause;
    if (!isRunning) restartShooting();
}

void EnemyMachineGun::FireSound() { playSceneSound("enemyFire2"); }

void EnemyMachineGun::restartShooting() {
    stopRoutine("StartShooting");
    startRoutine("StartShooting");
}

void EnemyMachineGun::animate(std::string_view triggerName) { soldiers::trigger(Myself.get(), triggerName); }

// One cycle: aim, the pause, thirteen shots of which the 6th and the 13th
// hurt, the reload; then a fresh cycle.
Routine EnemyMachineGun::StartShooting() {
    animate("shootIdle");
    co_await wait(shootStartTime);
    for (int shot = 1; shot <= kShotsPerBurst; ++shot) {
        animate("shoot");
        FireSound();
        soldiers::fireMuzzle(gameObject());
        if (shot == 6 || shot == kShotsPerBurst) soldiers::hurtPlayerByEnemyShot(gameObject());
        co_await wait(soldiers::kBurstShotGap);
    }
    animate("reload");
    co_await wait(kReloadSeconds);
    startRoutine("StartShooting");
}

}  // namespace vt
