#pragma once
// EnemyShoot: the muzzle of an enemy soldier or vehicle. It follows the
// player while in range and fires visible projectiles only; the player is
// hurt by the owner's routine, not by these.

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace vt {

class EnemyShoot : public Behaviour {
public:
    Ref<Transform> player;  // when the scene leaves it empty: the object tagged "Player" at start
    float range = 50;
    float bulletImpulse = 20;
    bool onRange = false;
    PrefabRef projectile;  // a physics body

    void Shoot();

    static void reflect(Reflector<EnemyShoot>& r);

private:
    void start() override;
    void update() override;

    bool warnedNoProjectile_ = false;
};

}  // namespace vt
