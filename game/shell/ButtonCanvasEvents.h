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
    // Back on the gun shop (to the level selection, and the store's back
    // returns there too) and on the level selection (to the menu).
    void AllBackButtons();
    // The store's back button: to the level selection or the gun shop, as `_isLS` says.
    void Store_Back();
    void LoadStore();

    static void reflect(Reflector<ButtonCanvasEvents>& r);

private:
    void start() override;
    void playClick();
    void LoadGameLevel();  // named: 0.5 s after the energy was spent
    // Named: what the buttons above load 0.3 s after their click.
    void OnLoadMenu();
    void OnLoadLevelSelection();
    void OnLoadStore();
    int levelToLoad_ = 0;
};

}  // namespace vt
