#pragma once
// TotalEnergy: the energy display on the object named "EnergyBar" (gun shop
// and level selection): the count against `maxEnergy` as text and as a bar.
// Showing it makes the first-time grant of 10 and puts a count above the
// maximum (after a countdown grant) back to 10.

#include "game/shell/LevelStart.h"
#include "platform/core/Behaviour.h"

namespace vt {

class Image;
class Text;

class TotalEnergy : public Behaviour, public EnergyDisplay {
public:
    Ref<Text> totalEnergy;  // "n/10"
    int maxEnergy = 10;
    Ref<Image> energyBar;   // filled to count / maxEnergy

    void AssignHealth() override;
    // The "+" beside the bar: opens the page's refill pop-up.
    void ShowRefillPopUp();

    static void reflect(Reflector<TotalEnergy>& r);

private:
    void start() override;
};

}  // namespace vt
