#pragma once
// What the enemy vehicles share: their reload times, the camera shake and
// gunfire sound of a hit on the player, and hurting the player.

#include "platform/core/Behaviour.h"

namespace vt::vehicles {

// A shot hurts the player this long after it is fired: the shell's flight.
constexpr float kHurtDelay = 0.5f;

// A whole number of seconds from 4 to 7, both included.
int randomShootTime();
// The wait between two shots: draws it into `shootTime`, then waits it out.
Routine reload(int& shootTime);

// The main camera's shake for a tank or helicopter hit on the player.
void shakeMainCamera();

// The tank and helicopter gunfire, when sound is on.
void playTankShoot();

// HUD.HurtPlayer(value); skipped, with a warning, on a level without a HUD.
void hurtPlayer(float value, const GameObject& source);

}  // namespace vt::vehicles
