#include "platform/audio/AudioModule.h"

#include "platform/core/Registry.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace vt {

void registerAudioModule() {
    Registry::add<AudioListener>("AudioListener");
    Registry::add<AudioSource>("AudioSource");
    // Made with every engine, before its first frame: if a sound played from
    // a module's frame hook were the first to ask for it, the engine would
    // add a system to the list it is walking.
    Registry::addResetHook([] {
        if (Engine* e = Engine::tryCurrent()) e->system<AudioSystem>();
    });
}

}  // namespace vt
