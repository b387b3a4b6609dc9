#pragma once
// PlayerControls: the player's controls as the level sees them. The weapons
// implement these; the level finds each one on the object its scene names
// (the helicopter, the main camera, the weapon set, the gunner) exactly as
// it would find the weapon component, so the level and the enemies switch
// and read the controls without including the weapons.

namespace vt {

// A control the level switches on and off: the intro, the help panels, the
// pause and the level's end. Switched off, it ignores the player.
class PlayerControl {
public:
    virtual ~PlayerControl() = default;
    virtual void switchControl(bool on) = 0;
};

// The turret's swipe aiming, somewhere inside the helicopter.
class SwipeAiming : public PlayerControl {};

// The main camera's zoom; ZoomOut is the wide view of the level's end.
class CameraZoom : public PlayerControl {
public:
    virtual void ZoomOut() = 0;
};

// The tutorial's aim probe; CheckControls brings up the swipe help.
class AimProbe : public PlayerControl {
public:
    virtual void CheckControls() = 0;
};

// The player's weapon set: the gun in hand (what the hit receivers' damage
// rows go by) and letting go of the fire button.
class WeaponSet {
public:
    virtual ~WeaponSet() = default;
    virtual int heldGun() const = 0;
    virtual void StopShoot() = 0;
};

}  // namespace vt
