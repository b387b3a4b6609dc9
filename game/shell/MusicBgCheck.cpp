/*
 * Starts its own object's music when the stored state is exactly 0; any other value, not just 1,
 * keeps it silent.
 */
#include "game/shell/MusicBgCheck.h"

#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace vt {

void MusicBgCheck::reflect(Reflector<MusicBgCheck>&) {}

void MusicBgCheck::start() {
    if (keys::musicKey.get() != 0) return;
    if (auto* source = getComponent<AudioSource>()) source->play();
    else Log::warn("music starter on '{}': no audio source to play", gameObject().path());
}

}  // namespace vt
