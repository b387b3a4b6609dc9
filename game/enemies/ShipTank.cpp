#include "game/enemies/ShipTank.h"

#include "game/enemies/EnemyShoot.h"
#include "game/enemies/EnemyVehicleSupport.h"
#include "game/level/GameManager.h"
#include "platform/core/Core.h"

namespace vt {

namespace {
constexpr float kShipHurt = 1;
}  // namespace

void ShipTank::reflect(Reflector<ShipTank>& r) {
    r.field("isAlert", &ShipTank::isAlert);
    r.field("isActive", &ShipTank::isActive);
    r.field("randomShootTime", &ShipTank::randomShootTime);
    r.routine("CheckAnimations", &ShipTank::CheckAnimations);
}

void ShipTank::start() {
    isAlert = false;
    fireMuzzle();
}

void ShipTank::update() {
    if (!GameManager::sendAlert || isAlert) return;
    isAlert = true;
    startRoutine("CheckAnimations");
}

Routine ShipTank::CheckAnimations() {
    co_await wait(1);
    fireMuzzle();
    co_await vehicles::reload(randomShootTime);
    fireMuzzle();
    vehicles::hurtPlayer(kShipHurt, gameObject());
    co_await vehicles::reload(randomShootTime);
    fireMuzzle();
    co_await vehicles::reload(randomShootTime);
    stopRoutine("CheckAnimations");
    startRoutine("CheckAnimations");
}

// Unlike a tank's, a ship's shot neither shakes the view nor hurts on its
// own: the ship hurts once per cycle, above. (Its shots were meant to ask for
// a "ShakeScreen" half a second later, an operation ships never had, so the
// request did nothing; it is left out rather than logged as unknown each shot.)
void ShipTank::fireMuzzle() {
    if (auto* muzzle = getComponentInChildren<EnemyShoot>()) muzzle->Shoot();
    else Log::warn("ship '{}' has no EnemyShoot among its children; its shot is not seen", gameObject().path());
}

}  // namespace vt
