#include "game/enemies/EnemyTank.h"

namespace vt {

VT_REGISTER_COMPONENT(EnemyTank);

void EnemyTank::reflect(Reflector<EnemyTank>& r) {
    r.field("isAlert", &EnemyTank::isAlert);
    r.field("isActive", &EnemyTank::isActive);
    r.field("randomShootTime", &EnemyTank::randomShootTime);
    r.routine("CheckAnimations", &EnemyTank::CheckAnimations);
}

void EnemyTank::start() {
    isAlert = false;
    isActive = true;
}

// The firing cycle is not built yet; the routine only waits, so that the
// blow-up has a routine to stop.
Routine EnemyTank::CheckAnimations() {
    while (isActive) co_await wait(1);
}

}  // namespace vt
