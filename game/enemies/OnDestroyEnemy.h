#pragma once
// OnDestroyEnemy: counts its object's removal towards the train's area
// targets on train levels, whether or not the enemy was counted as a kill.

#include "platform/core/Behaviour.h"

namespace vt {

class OnDestroyEnemy : public Behaviour {
public:
    static void reflect(Reflector<OnDestroyEnemy>& r);

private:
    void onDestroy() override;
};

}  // namespace vt
