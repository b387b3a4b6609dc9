/*
 * Registers the promotion layer's component types with the registry, each under a string equal to
 * its class name.
 */
#include "promo/PromoModule.h"

#include "platform/core/Registry.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"
#include "promo/FacebookAdHandler.h"
#include "promo/Internaladvertisement.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/MoreGamesHandler.h"
#include "promo/PhpEventHandler.h"
#include "promo/ServicesGlue.h"
#include "promo/ToastView.h"
#include "promo/WebViewController.h"
#include "promo/XMLLoadHandler.h"

namespace vt {

// The names are plain strings that the compiler does not check against the types, so a renamed
// class keeps its old registry name until the string here is changed too.
void registerPromoModule() {
    Registry::add<AdManager>("AdManager");
    Registry::add<AllAdsHandler>("AllAdsHandler");
    Registry::add<FacebookAdHandler>("FacebookAdHandler");
    Registry::add<XMLLoadHandler>("XMLLoadHandler");
    Registry::add<MoreGamesHandler>("MoreGamesHandler");
    Registry::add<WebViewController>("WebViewController");
    Registry::add<PhpEventHandler>("PhpEventHandler");
    Registry::add<Internaladvertisement>("Internaladvertisement");
    // This type and the next four all come from promo/ServicesGlue.h, hence fewer includes than
    // registrations.
    Registry::add<FlurryHandler>("FlurryHandler");
    Registry::add<Firebasesetup>("Firebasesetup");
    Registry::add<Firebasecrashlyticsinit>("Firebasecrashlyticsinit");
    Registry::add<PlayServicesHandler>("PlayServicesHandler");
    Registry::add<FacebookHandler>("FacebookHandler");
    Registry::add<MenuAdPageHandler>("MenuAdPageHandler");
    Registry::add<ToastView>("ToastView");
}

}  // namespace vt
