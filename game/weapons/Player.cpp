/*
 * On start, zeroes `playerCount` on the Animator of its own object; without one it only logs a
 * warning.
 */
#include "game/weapons/Player.h"

#include "platform/anim/Anim.h"
#include "platform/core/Core.h"

namespace vt {

void Player::start() {
    if (auto* animator = getComponent<Animator>()) animator->setInteger("playerCount", 0);
    else Log::warn("Player on '{}' has no Animator to set its pose on", gameObject().path());
}

void Player::reflect(Reflector<Player>&) {}

}  // namespace vt
