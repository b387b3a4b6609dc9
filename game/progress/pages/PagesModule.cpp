/*
 * Enters the progression page classes in the registry, each under a string equal to its class
 * name. The function holds no state and does nothing else, so a new page class needs both its
 * include and its line here.
 */
#include "game/progress/pages/PagesModule.h"

#include "platform/core/Registry.h"
#include "game/progress/pages/AssignStars.h"
#include "game/progress/pages/BonusAlertManager.h"
#include "game/progress/pages/BonusPage.h"
#include "game/progress/pages/GunSelection.h"
#include "game/progress/pages/LevelFailed.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/LoadCurrentLevel.h"
#include "game/progress/pages/PromoPopUps.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "game/progress/pages/Store.h"
#include "game/progress/pages/SubTimer.h"
#include "game/progress/pages/Timer.h"
#include "game/progress/pages/TotalEnergy.h"
#include "game/progress/pages/TutorialCompleteClaim.h"
#include "game/progress/pages/Watchvideoupgradescript.h"
#include "game/progress/pages/WelcomePageHandler.h"

namespace vt {

// The strings are the keys by which the registry knows the types. They are matched as text, so odd
// spellings and capitals such as "Watchvideoupgradescript" are part of the key; renaming a class
// does not change its string, and changing a string breaks lookups by the old one.
void registerPagesModule() {
    Registry::add<AssignStars>("AssignStars");
    Registry::add<BonusAlertManager>("BonusAlertManager");
    Registry::add<BonusPage>("BonusPage");
    Registry::add<GunSelection>("GunSelection");
    Registry::add<LevelFailed>("LevelFailed");
    Registry::add<LevelSelection>("LevelSelection");
    Registry::add<LoadCurrentLevel>("LoadCurrentLevel");
    // The seven types from here to SocialBtnsController and Dailyrewardscript all have their
    // methods in PromoPopUps.cpp, which is why they share one include.
    Registry::add<CoinsClaimPopHandler>("CoinsClaimPopHandler");
    Registry::add<Dailyrewardscript>("Dailyrewardscript");
    Registry::add<IAPCallbacksHandler>("IAPCallbacksHandler");
    Registry::add<RateBtnHandler>("RateBtnHandler");
    Registry::add<RatePopHandler>("RatePopHandler");
    Registry::add<SharePopHandler>("SharePopHandler");
    Registry::add<SocialBtnsController>("SocialBtnsController");
    Registry::add<RefillEnergyPopUp>("RefillEnergyPopUp");
    Registry::add<Store>("Store");
    Registry::add<SubTimer>("SubTimer");
    Registry::add<Timer>("Timer");
    Registry::add<TotalEnergy>("TotalEnergy");
    Registry::add<TutorialCompleteClaim>("TutorialCompleteClaim");
    Registry::add<Watchvideoupgradescript>("Watchvideoupgradescript");
    Registry::add<WelcomePageHandler>("WelcomePageHandler");
}

}  // namespace vt
