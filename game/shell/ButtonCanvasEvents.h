#pragma once
// ButtonCanvasEvents: the menu pages' buttons. The last one started is
// `mee`. `_isLS` says where the store's back button returns: true to the
// level selection, false to the gun shop.
//
// A "click" plays `btnSound` (unless sound effects are off) and fades the
// page's cover out; the next page loads 0.3 s later.

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace vt {

class ButtonCanvasEvents : public Behaviour {
public:
    static inline Ref<ButtonCanvasEvents> mee;
    static inline bool _isLS = false;
    AudioClipRef btnSound;  // "buttonSound", loaded when the scene starts

    // Menu Play: the level selection, or the first tutorial until the tutorials are done.
    void LoadPlay();
    void LoadOnPlay();
    void LoadMenu();
    void OnLoadMenu();
    // Back on the store and the settings: the menu.
    void LoadBack();
    void LoadOnBack();
    // Back on the gun shop (to the level selection, and the store's back
    // returns there too) and on the level selection (to the menu).
    void AllBackButtons();
    void LoadSettings();
    void LoadStore();
    // The store's back button: to the level selection or the gun shop, as `_isLS` says.
    void Store_Back();
    // The energy check before a level: with 2 energy or more it spends 2 and
    // opens the selected level through the loading scene; with less it
    // offers the refill and loads nothing.
    void LoadGame();
    // The energy bar's refill pop-up of the page.
    void LoadEnergyBarInGunSelection();
    void LoadEnergyBarInLevelSelection();
    void MoreGames();
    void LeaderBoard();
    void Achievements();
    void FeedBack();

    static void reflect(Reflector<ButtonCanvasEvents>& r);

private:
    void start() override;
    void playClick();
    void clickAndLoad(const char* operation);
    void LoadGameLevel();  // named: 0.5 s after the energy was spent
    // Named: what the buttons above load 0.3 s after their click.
    void OnLoadLevelSelection();
    void OnLoadSettings();
    void OnLoadStore();
    int levelToLoad_ = 0;
};

}  // namespace vt
