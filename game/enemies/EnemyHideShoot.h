#pragma once
// EnemyHideShoot: a rifleman in cover. Like Enemy, but each cycle ducks into
// cover for 8 s between two bursts, and hurts the player three times.

#include "game/enemies/Enemy.h"

namespace vt {

class EnemyHideShoot final : public RiflemanBehaviour {
public:
    static void reflect(Reflector<EnemyHideShoot>& r);

private:
    Routine StartShooting();
};

}  // namespace vt
