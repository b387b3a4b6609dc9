#pragma once
// PlayerAnimationEvents: on the gunner, where the animation events of its
// state machine land; hands the level's own ones to the level controller.

#include "platform/core/Behaviour.h"

namespace vt {

class PlayerAnimationEvents : public Behaviour {
public:
    void CallVictoryAnimation();

    static void reflect(Reflector<PlayerAnimationEvents>& r);
};

}  // namespace vt
