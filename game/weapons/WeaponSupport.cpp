/*
 * Small lookups that start from the level's singletons on every call and keep nothing between
 * calls. Without a level, character or HUD the setters do nothing and the queries answer false, so
 * callers need no checks.
 */
#include "game/weapons/WeaponSupport.h"

#include <string>

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "platform/anim/Anim.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace vt::weapons {

Animator* playerAnimator() {
    const GameManager* level = GameManager::_instance.get();
    return level && level->mainPlayer ? level->mainPlayer->getComponent<Animator>() : nullptr;
}

void setPlayerCount(int value) {
    if (Animator* animator = playerAnimator()) animator->setInteger("playerCount", value);
}

// Compares only the current state of layer 0, so it is false for states on other layers.
bool playerInState(std::string_view state) {
    Animator* animator = playerAnimator();
    return animator && animator->currentState(0).isName(state);
}

void writeCounter(int shown, int capacity) {
    HUD* hud = HUD::ofLevel();
    if (hud && hud->bulletsText) hud->bulletsText->text = std::to_string(shown) + "/" + std::to_string(capacity);
}

bool takesPresses(const Ref<Image>& button) {
    return button && button->isActiveAndEnabled() && button->raycastTarget;
}

}  // namespace vt::weapons
