#pragma once
// playBgSound: a two-track background player. It makes its own looping,
// non-spatial audio source and plays track `a`; at start the stored
// "PlaybgSound" picks the track (0 `a`, 1 `b`). It ignores the music switch.

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace vt {

class AudioSource;

class playBgSound : public Behaviour {
public:
    AudioClipRef a;
    AudioClipRef b;
    float vol = 1;
    Ref<AudioSource> bg;  // made when the object is created

    // Plays the track "PlaybgSound" names, looping from its start; any
    // other stored value keeps what plays.
    void SwitchSound();

    static void reflect(Reflector<playBgSound>& r);

private:
    void awake() override;
    void start() override;
};

}  // namespace vt
