#pragma once
// MainMenu: the menu page. `currentSceneLoaded` is the page the back key
// returns to from the store or the settings: "Menu" when the menu starts,
// the page's own name when the level selection or the gun shop starts,
// "Settings" when the store is opened from the settings.
//
// On entry the title turns up into place, the play, settings and more-games
// buttons rise in one after another, the achievements and leaderboard
// buttons pop in, the social button fades in last, and the camera behind the
// page (the object tagged "TweenCamera") pans to and fro for as long as the
// menu is open.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;

class MainMenu : public Behaviour {
public:
    static inline std::string currentSceneLoaded = "Menu";
    static inline Ref<MainMenu> _instance;

    Ref<GameObject> title;
    Ref<GameObject> playBtn;
    Ref<GameObject> settingsBtn;
    Ref<GameObject> mgBtn;
    Ref<GameObject> achBtn;
    Ref<GameObject> lbBtn;
    Ref<Image> gPlus;  // the social button: an image with a child text

    // Named: fades the social button and its text in.
    void SetGplusAlpha();

    static void reflect(Reflector<MainMenu>& r);

private:
    void start() override;
    void setGplusAlphaNow(float alpha);
};

}  // namespace vt
