#include "game/enemies/Enemy.h"

#include "game/enemies/SceneSound.h"
#include "game/enemies/RiflemanReflect.h"
#include "game/enemies/SoldierSupport.h"
#include "game/level/GameManager.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

constexpr float kHitPause = 2;       // shootStartTime after a hit
constexpr float kArrivalRadius = 1;  // distance to the spot that counts as there
// The engine reports a yaw set to yRot a hair above it (90.000008 for 90); a
// soldier already facing its heading would otherwise never open fire.
constexpr float kYawRounding = 1e-3f;

}  // namespace

void RiflemanBehaviour::start() {
    if (!Myself) Myself = transform();
    isReached = false;
    isAlert = false;
}

void RiflemanBehaviour::update() {
    if (GameManager::sendAlert && !isAlert) {
        isAlert = true;
        isRunning = true;
        animate("run");
    }
    if (isRunning && !isReached) {
        if (target) {
            distance = Vector3::distance(transform().position(), target->position());
            soldiers::runTowards(transform(), *target, static_cast<float>(speed));
        } else if (!warnedNoTarget_) {
            // distance stays 0, so it takes aim where it stands.
            Log::info("soldier '{}' has no firing spot (target); it shoots from where it stands", gameObject().path());
            warnedNoTarget_ = true;
        }
    }
    if (distance <= kArrivalRadius && isRunning) {
        isReached = true;
        animate("shootIdle");
        soldiers::switchBodyTiltOn(gameObject());
        const float yaw = transform().localEulerAngles().y;
        if (yRot - 1 <= yaw && yaw <= yRot + kYawRounding) {
            isRunning = false;
            startShootingUnlessRunning();
        }
        soldiers::turnTowardsYaw(transform(), yRot, static_cast<float>(speed));
    }
}

void RiflemanBehaviour::HurtAndShootAgain() {
    shootStartTime = kHitPause;
    animate("hurt");
    restartShooting();
}

void RiflemanBehaviour::restartShooting() {
    stopRoutine("StartShooting");
    startRoutine("StartShooting");
}

// A hit while running has already begun a cycle; a second one beside it
// would hurt the player twice as often.
void RiflemanBehaviour::startShootingUnlessRunning() {
    if (!isRoutineRunning("StartShooting")) startRoutine("StartShooting");
}

void RiflemanBehaviour::animate(std::string_view triggerName) { soldiers::trigger(Myself.get(), triggerName); }

void RiflemanBehaviour::shootVisible() { soldiers::fireMuzzle(gameObject()); }

void Enemy::reflect(Reflector<Enemy>& r) {
    reflectShared(r);
    r.op("FireSound", &Enemy::FireSound);
    r.routine("StartShooting", &Enemy::StartShooting);
}

void Enemy::FireSound() { playSceneSound("enemyFire1"); }

// One cycle: a shot, the pause, a three-shot burst whose last shot hurts,
// the reload; then a fresh cycle.
Routine Enemy::StartShooting() {
    co_await nextFrame();
    animate("shoot");
    FireSound();
    co_await wait(shootStartTime);
    for (int shot = 1; shot <= 3; ++shot) {
        animate("shoot");
        shootVisible();
        if (shot == 3) soldiers::hurtPlayerByEnemyShot(gameObject());
        FireSound();
        co_await wait(1);
    }
    animate("reload");
    co_await wait(2);
    restartShooting();
}

}  // namespace vt
