#include "game/progress/pages/PagesModule.h"

#include "platform/core/Registry.h"
#include "game/progress/pages/GunSelection.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "game/progress/pages/Store.h"
#include "game/progress/pages/SubTimer.h"
#include "game/progress/pages/TotalEnergy.h"
#include "game/progress/pages/TutorialCompleteClaim.h"

namespace vt {

void registerPagesModule() {
    Registry::add<GunSelection>("GunSelection");
    Registry::add<LevelSelection>("LevelSelection");
    Registry::add<Store>("Store");
    Registry::add<TutorialCompleteClaim>("TutorialCompleteClaim");
    Registry::add<TotalEnergy>("TotalEnergy");
    Registry::add<RefillEnergyPopUp>("RefillEnergyPopUp");
    Registry::add<SubTimer>("SubTimer");
}

}  // namespace vt
