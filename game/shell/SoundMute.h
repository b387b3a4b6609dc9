#pragma once
// SoundMute: the sound-effects switch ("soundKey": 0 on, 1 off) on the
// settings page and the level pause pages. One of its two texts shows the
// state; any other stored value is left alone.

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class SoundMute : public Behaviour {
public:
    Ref<Text> soundOnTxt;
    Ref<Text> SoundOffTxt;

    void SoundCheck();   // the switch: on becomes off, off becomes on
    void EnableTexts();  // shows the text of the stored state

    static void reflect(Reflector<SoundMute>& r);

private:
    void start() override;
};

}  // namespace vt
