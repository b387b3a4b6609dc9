#pragma once
// HUD: the in-level heads-up display. Every enemy hit on the player goes
// through HurtPlayer, which lowers the health, redraws the bar, flashes the
// blood splatter and starts the defeat at zero. It also carries the buttons,
// crosshairs and bullet counter that the weapons switch.

#include "platform/core/Behaviour.h"

namespace vt {

class Image;
class Text;

class HUD : public Behaviour {
public:
    Ref<Image> healthBar;       // filled horizontally: health / 100
    Ref<Image> bloodSplatter;   // full screen
    static inline Ref<HUD> _instance;
    std::string bulletShoot, granadeShoot, gunDisplay, launcherDisplay;  // sprite names
    Ref<Image> shootButton, weaponDisplay, gunChangeButton, zoomBtn;
    Ref<GameObject> cursor1, cursor2, cursor3;  // rifle, launcher and chain-gun crosshairs
    Ref<Text> bulletsText;

    void HurtPlayer(float hurtValue);
    void DisableBlood();
    // Blood splatter transparent at once (alpha 0 over 0.01 s).
    void ClearBlood();

    // The splatter's alpha for a health value after a hit.
    static float bloodAlphaFor(float health);
    // The running level's HUD, also while it is hidden (it publishes itself
    // in _instance only once shown); null without a level or a HUD.
    static HUD* ofLevel();

    static void reflect(Reflector<HUD>& r);

private:
    void awake() override;
    void start() override;
};

}  // namespace vt
