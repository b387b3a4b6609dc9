#pragma once
// BulletPointRayCast: the tutorial aim probe. It sits where the aim starts
// and casts a ray along it every frame; in the two tutorial scenes it lets
// the shoot and zoom buttons light up only while the player aims at an enemy,
// and it runs the swipe, bullets and health helps.
//
// `Helicopter` is the player's vehicle; its swipe aiming (RotationController)
// may sit on any object inside it (the turret, in ours).

#include "game/level/PlayerControls.h"
#include "platform/core/Behaviour.h"

namespace vt {

class HUD;

class BulletPointRayCast : public Behaviour, public AimProbe {
public:
    static constexpr float kRayLength = 500.f;

    Ref<GameObject> Helicopter;
    Ref<GameObject> hud;
    Ref<GameObject> swipeHelp, shootHelp, zoomHelp, bulletsHelp, healthHelp;
    bool canStartHelp = false;

    // Called by the level controller after the tutorial's intro panels.
    void CheckControls() override;
    // Scene-bound: buttons and delayed calls of the tutorial scenes.
    void EnableControl();
    void DisableControl();
    void DisableButtons();
    void ShowAfterShootHelp();
    void ShowBulletsHelp();
    void CloseBulletHelp();
    void CloseHealthHelp();
    void switchControl(bool on) override { setEnabled(on); }

    static void reflect(Reflector<BulletPointRayCast>& r);

private:
    void update() override;
    void followAim();
    void startSwipeOnPress();
    void setAiming(bool on);
    HUD* hudComponent() const;
};

}  // namespace vt
