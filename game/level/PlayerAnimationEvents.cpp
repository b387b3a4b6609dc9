/*
 * Forwards an animation event to the level controller's method of the same name, and drops it when
 * there is no controller.
 */
#include "game/level/PlayerAnimationEvents.h"

#include "game/level/GameManager.h"
#include "platform/core/Core.h"

namespace vt {

void PlayerAnimationEvents::CallVictoryAnimation() {
    if (GameManager::_instance) GameManager::_instance->CallVictoryAnimation();
}

void PlayerAnimationEvents::reflect(Reflector<PlayerAnimationEvents>& r) {
    r.op("CallVictoryAnimation", &PlayerAnimationEvents::CallVictoryAnimation);
}

}  // namespace vt
