#pragma once
// The level's shared sound effects (gunfire, blasts, the alert) are scene
// objects carrying an AudioSource, found by name and played only while sound
// effects are on.

#include <string_view>

namespace vt {

// Plays the sound source of the scene object `objectName` when sound
// effects are on ("soundKey" 0); a missing object or source stays silent.
void playSceneSound(std::string_view objectName);

}  // namespace vt
