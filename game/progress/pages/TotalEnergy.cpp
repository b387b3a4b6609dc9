/*
 * Settles the stored energy count, then shows it against `maxEnergy` as text and bar. start()
 * schedules AssignHealth a tenth of a second later; it grants or caps first and reads the count
 * back after that, so text and bar agree. Code that changes the count calls AssignHealth again to
 * refresh them.
 */
#include "game/progress/pages/TotalEnergy.h"

#include <algorithm>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vt {

namespace {

constexpr int kFirstGrant = 10;
constexpr int kShownMaximum = 10;  // a count above 9 is stored as this

}  // namespace

void TotalEnergy::reflect(Reflector<TotalEnergy>& r) {
    r.field("totalEnergy", &TotalEnergy::totalEnergy);
    r.field("maxEnergy", &TotalEnergy::maxEnergy);
    r.field("energyBar", &TotalEnergy::energyBar);
    r.op("AssignHealth", &TotalEnergy::AssignHealth);
    r.op("ShowRefillPopUp", &TotalEnergy::ShowRefillPopUp);
}

void TotalEnergy::start() { invoke("AssignHealth", 0.1f); }

void TotalEnergy::AssignHealth() {
    // The grant hangs on its own stored flag, not on the count, so energy spent down to 0 is not
    // granted again.
    if (keys::energyAssignKey.get() == 0) {
        keys::NoOfEnergies.set(kFirstGrant);
        keys::energyAssignKey.set(1);
    }
    if (keys::NoOfEnergies.get() > 9) keys::NoOfEnergies.set(kShownMaximum);
    const int count = keys::NoOfEnergies.get();
    if (totalEnergy) totalEnergy->text = std::to_string(count) + "/" + std::to_string(maxEnergy);
    if (!energyBar) return;
    if (maxEnergy <= 0) {
        Log::warn("energy display '{}': maxEnergy is {}; the bar stays empty", gameObject().path(), maxEnergy);
        energyBar->setFillAmount(0);
        return;
    }
    // 4 of 10 fills 0.4; with `maxEnergy` 5 a count of 10 gives 2, held to 1.
    energyBar->setFillAmount(std::clamp(static_cast<float>(count) / static_cast<float>(maxEnergy), 0.f, 1.f));
}

void TotalEnergy::ShowRefillPopUp() {
    if (!RefillEnergyPopUp::_instance) {
        Log::warn("energy display '{}': this page has no refill pop-up to open", gameObject().path());
        return;
    }
    RefillEnergyPopUp::_instance->ShowPopUp();
}

}  // namespace vt
