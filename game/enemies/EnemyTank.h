#pragma once
// EnemyTank: the tank's behaviour. For now only what the tank's blow-up
// reaches: the live flag and the attack routine "CheckAnimations" that the
// blow-up stops. The alert, the firing cycle and the shots come with the
// enemy vehicles.

#include "platform/core/Core.h"

namespace vt {

class EnemyTank : public Behaviour {
public:
    bool isAlert = false;
    bool isActive = true;  // true until the tank blows up
    int randomShootTime = 0;

    static void reflect(Reflector<EnemyTank>& r);

private:
    void start() override;
    Routine CheckAnimations();
};

}  // namespace vt
