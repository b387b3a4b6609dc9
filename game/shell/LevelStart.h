#pragma once
// What the energy check before a level (ButtonCanvasEvents::LoadGame) needs
// of the pages above the shell. The gun shop implements LevelStartPage and
// the energy display EnergyDisplay; the check finds them in the open scene
// the way it would find any component, so the shell need not include them.

namespace vt {

// The page a level is started from (the gun shop).
class LevelStartPage {
public:
    virtual ~LevelStartPage() = default;
    // The level chosen on the level selection (LevelSelection.selectedLevel).
    virtual int SelectedLevel() const = 0;
    // Too little energy: offer the refill.
    virtual void ShowRefillPopUp() = 0;
    // The level starts: the energy bar's effect.
    virtual void ShowEnergyEffect() = 0;
};

// The energy display, on the object named "EnergyBar".
class EnergyDisplay {
public:
    virtual ~EnergyDisplay() = default;
    // Applies the first-time grant and the cap, then shows the count.
    virtual void AssignHealth() = 0;
};

}  // namespace vt
