#pragma once
// What the gun and the weapon set both reach in a level: the HUD's bullet
// counter and buttons, and the player character's state machine
// (GameManager.mainPlayer), whose `playerCount` picks the gunner's pose.

#include <string_view>

#include "platform/core/Behaviour.h"

namespace vt {

class Animator;
class Image;

namespace weapons {

// The gunner's state machine; null without a level or a character.
Animator* playerAnimator();
void setPlayerCount(int value);
// Whether the gunner's current state on layer 0 has this name.
bool playerInState(std::string_view state);
// The HUD counter: two whole numbers joined by "/".
void writeCounter(int shown, int capacity);
// A HUD button that a finger could press now: shown, switched on and taking touches.
bool takesPresses(const Ref<Image>& button);

}  // namespace weapons
}  // namespace vt
