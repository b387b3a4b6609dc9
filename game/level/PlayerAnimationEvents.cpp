#include "game/level/PlayerAnimationEvents.h"

#include "game/level/GameManager.h"

namespace vt {

VT_REGISTER_COMPONENT(PlayerAnimationEvents);

void PlayerAnimationEvents::CallVictoryAnimation() {
    if (GameManager::_instance) GameManager::_instance->CallVictoryAnimation();
}

}  // namespace vt
