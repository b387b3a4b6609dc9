/*
 * Shows one of two texts for the stored sound state, at start and again after each flip by
 * SoundCheck().
 */
#include "game/shell/SoundMute.h"

#include "game/progress/PrefKeys.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void SoundMute::reflect(Reflector<SoundMute>& r) {
    r.field("soundOnTxt", &SoundMute::soundOnTxt);
    r.field("SoundOffTxt", &SoundMute::SoundOffTxt);
    r.op("SoundCheck", &SoundMute::SoundCheck);
    r.op("EnableTexts", &SoundMute::EnableTexts);
}

void SoundMute::start() { EnableTexts(); }

void SoundMute::EnableTexts() {
    const int state = keys::soundKey.get();
    // Without this return a stored 2 would fail both comparisons below and hide both texts.
    if (state != 0 && state != 1) return;
    setShown(soundOnTxt, state == 0);
    setShown(SoundOffTxt, state == 1);
}

void SoundMute::SoundCheck() {
    const int state = keys::soundKey.get();
    if (state != 0 && state != 1) {
        Log::warn("sound switch: the stored \"soundKey\" {} is neither on (0) nor off (1); left as it is", state);
        return;
    }
    keys::soundKey.set(state == 0 ? 1 : 0);
    // EnableTexts() reads the key afresh, so it has to follow the store.
    EnableTexts();
}

}  // namespace vt
