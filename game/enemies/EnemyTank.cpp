#include "game/enemies/EnemyTank.h"

#include "game/enemies/EnemyShoot.h"
#include "game/enemies/EnemyVehicleSupport.h"
#include "game/level/GameManager.h"
#include "platform/core/Core.h"

namespace vt {

namespace {
constexpr float kTankHurt = 8;
}  // namespace

void EnemyTank::reflect(Reflector<EnemyTank>& r) {
    r.field("isAlert", &EnemyTank::isAlert);
    r.field("isActive", &EnemyTank::isActive);
    r.field("randomShootTime", &EnemyTank::randomShootTime);
    r.op("ShakeScreen", &EnemyTank::ShakeScreen);
    r.routine("CheckAnimations", &EnemyTank::CheckAnimations);
}

void EnemyTank::start() {
    isAlert = false;
    isActive = true;
    randomShootTime = vehicles::randomShootTime();
}

void EnemyTank::update() {
    if (!GameManager::sendAlert || isAlert) return;
    isAlert = true;
    startRoutine("CheckAnimations");
}

Routine EnemyTank::CheckAnimations() {
    if (!isActive) co_return;
    co_await wait(1);
    tankShot();
    co_await vehicles::reload(randomShootTime);
    tankShot();
    invoke("ShakeScreen", vehicles::kHurtDelay);  // the middle shell of a cycle hurts twice
    co_await vehicles::reload(randomShootTime);
    tankShot();
    co_await vehicles::reload(randomShootTime);
    stopRoutine("CheckAnimations");
    startRoutine("CheckAnimations");
}

void EnemyTank::tankShot() {
    if (auto* muzzle = getComponentInChildren<EnemyShoot>()) muzzle->Shoot();
    else Log::warn("tank '{}' has no EnemyShoot among its children; its shell is not seen", gameObject().path());
    vehicles::playTankShoot();
    invoke("ShakeScreen", vehicles::kHurtDelay);
}

// A shell still in the air when the tank blows up does no harm: a dead tank
// must not hurt the player.
void EnemyTank::ShakeScreen() {
    if (!isActive) return;
    vehicles::shakeMainCamera();
    vehicles::hurtPlayer(kTankHurt, gameObject());
}

}  // namespace vt
