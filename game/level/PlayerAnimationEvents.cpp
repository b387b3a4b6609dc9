#include "game/level/PlayerAnimationEvents.h"

#include "game/level/GameManager.h"

namespace vt {

void PlayerAnimationEvents::CallVictoryAnimation() {
    if (GameManager::_instance) GameManager::_instance->CallVictoryAnimation();
}

}  // namespace vt
