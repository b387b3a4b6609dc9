#pragma once
// CurrentGunHandling: the player's weapon set in a level. It holds the nine
// gun objects (index = gun number), equips the gun chosen in the shop, lets
// the player swap to the rocket launcher and back until its rockets are
// spent, turns the held fire button into one Gun::Shoot() per frame, raises
// the enemies' alert on the first shot in a reached area, and keeps the
// HUD's pictures, crosshairs and the gunner's pose (`playerCount`) in step
// with the gun in hand.
//
// The HUD binds fire pressed to Shoot, released to StopShoot, and the weapon
// button to ChangeGun; on the desktop the virtual buttons "fire" and
// "weapon" do the same while those HUD buttons could take a press.

#include <vector>

#include "game/level/PlayerControls.h"
#include "platform/core/Behaviour.h"

namespace vt {

class Gun;

class CurrentGunHandling : public Behaviour, public WeaponSet {
public:
    Ref<GameObject> currentGun;  // not used by the weapon set
    int selectedGun = 0;         // the gun in the player's hands
    int defaultGun = 0;          // the equipped gun, returned to from the launcher
    std::vector<Ref<GameObject>> guns;
    int totalGunBullets = 0;     // the default gun's magazine; the bolt refills from it
    int totalLauncerBullets = 0;
    bool shooting = false;       // the fire button is held
    bool canChange = false;      // the launcher can still be taken in this level

    void Shoot();
    void StopShoot() override;
    void ChangeGun();
    // The launcher ran dry: back to the default gun 1 s later, for good.
    void DisableLauncher();
    void EnableGuns();
    // Crosshair and pose for the gun in hand.
    void checkCurrentGun();
    // Scene-bound: the magazine sizes again for the gun in hand.
    void SwitchCurrentGunFeautures();
    void ShowGunCounter();

    // The Gun of gun number `index`; null when it has no object or component.
    Gun* gunAt(int index) const;
    // The gun the shop stored under "currentGunSelected"; gun 0 (with a
    // warning) when the stored value is not a gun that can be equipped.
    static int storedGun();
    int heldGun() const override { return selectedGun; }

    static void reflect(Reflector<CurrentGunHandling>& r);

private:
    void awake() override;
    void start() override;
    void update() override;

    void readDesktopButtons();
    void fireHeldStep();
    void alertEnemiesInArea() const;
    void firstShotHelps() const;
    void launcherHelpOnLevel3() const;
    void takeLauncher();
    void returnFromLauncher();
    void assignBullets();
    void activateOnly(int gun);
    void showDefaultGunCrosshairAndPose() const;
    void showOnlyCursor(int cursor) const;
    void showGunPictures(bool launcher) const;
    int clipOf(int gun) const;
};

}  // namespace vt
