/*
 * Creates a looping audio source in awake(), so that `bg` is set by the time start() calls
 * SwitchSound() to apply the stored track choice.
 */
#include "game/shell/playBgSound.h"

#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace vt {

void playBgSound::reflect(Reflector<playBgSound>& r) {
    r.field("a", &playBgSound::a);
    r.field("b", &playBgSound::b);
    r.field("vol", &playBgSound::vol);
    r.field("bg", &playBgSound::bg);
    r.op("SwitchSound", &playBgSound::SwitchSound);
}

void playBgSound::awake() {
    AudioSource& source = gameObject().addComponent<AudioSource>();
    source.playOnAwake = true;
    source.loop = true;
    source.clip = a;
    source.volume = vol;
    source.spatialBlend = 0;
    bg = &source;
    // With `a` unset, this call is skipped and the choice is left to SwitchSound().
    if (a) source.play();
}

void playBgSound::start() { SwitchSound(); }

void playBgSound::SwitchSound() {
    if (!bg) return;
    const int track = keys::PlaybgSound.get();
    if (track != 0 && track != 1) return;
    const AudioClipRef& chosen = track == 1 ? b : a;
    if (!chosen) {
        Log::warn("background player on '{}': no clip for track {}; the music is left as it is", gameObject().path(), track);
        return;
    }
    bg->clip = chosen;
    bg->loop = true;
    // With 0 stored, start() comes through here too, so track `a` is started a second time, from
    // its beginning.
    bg->play();
}

}  // namespace vt
