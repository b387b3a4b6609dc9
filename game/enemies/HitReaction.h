#pragma once
// HitReaction: what a soldier behaviour does when a body hit lands while it
// lives. The soldier kinds (Enemy, EnemyMachineGun, EnemyPatrol,
// EnemyHiding, EnemyHideShoot) implement it; DamageManager finds the one its
// EnemyType names by registered type name, so neither side includes the other.

namespace vt {

class HitReaction {
public:
    virtual ~HitReaction() = default;
    virtual void HurtAndShootAgain() = 0;
};

}  // namespace vt
