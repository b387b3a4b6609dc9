/*
 * Keeps this component in the audio system's listener list for as long as it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"

namespace vt {

void AudioListener::onEnable() { AudioSystem::get().addListener(*this); }

void AudioListener::onDisable() { AudioSystem::get().removeListener(*this); }

void AudioListener::reflect(Reflector<AudioListener>&) {}

}  // namespace vt
