#include "game/enemies/EnemyHideShoot.h"

#include "game/enemies/RiflemanReflect.h"
#include "game/enemies/SoldierSupport.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

constexpr float kDuckSeconds = 8;

}  // namespace

void EnemyHideShoot::reflect(Reflector<EnemyHideShoot>& r) {
    reflectShared(r);
    r.routine("StartShooting", &EnemyHideShoot::StartShooting);
}

// One cycle: the pause, a burst ending in a hurt, 8 s in cover, a burst
// that hurts on its first and last shot, the reload; then a fresh cycle.
Routine EnemyHideShoot::StartShooting() {
    co_await wait(shootStartTime);
    for (int shot = 1; shot <= 3; ++shot) {
        animate("shoot");
        shootVisible();
        if (shot == 3) soldiers::hurtPlayerByEnemyShot(gameObject());
        co_await wait(1);
    }
    animate("hide");
    co_await wait(kDuckSeconds);
    for (int shot = 1; shot <= 3; ++shot) {
        animate("shoot");
        shootVisible();
        if (shot != 2) soldiers::hurtPlayerByEnemyShot(gameObject());
        co_await wait(1);
    }
    animate("reload");
    co_await wait(2);
    restartShooting();
}

}  // namespace vt
