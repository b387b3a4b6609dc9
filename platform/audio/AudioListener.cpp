#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace vt {

void AudioListener::onEnable() { AudioSystem::get().addListener(*this); }

void AudioListener::onDisable() { AudioSystem::get().removeListener(*this); }

}  // namespace vt
