#pragma once
// ButtonCanvasEvents: the menu pages' buttons. The last one started is
// `mee`. `_isLS` says where the store's back button returns: true to the
// level selection, false to the gun shop.

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace vt {

class ButtonCanvasEvents : public Behaviour {
public:
    static inline Ref<ButtonCanvasEvents> mee;
    static inline bool _isLS = false;
    AudioClipRef btnSound;  // "buttonSound", loaded when the scene starts

    // The energy check before a level: with 2 energy or more it spends 2 and
    // opens the selected level through the loading scene; with less it
    // offers the refill and loads nothing.
    void LoadGame();

    static void reflect(Reflector<ButtonCanvasEvents>& r);

private:
    void start() override;
    void playClick();
    void LoadGameLevel();  // named: 0.5 s after the energy was spent
    int levelToLoad_ = 0;
};

}  // namespace vt
