#include "platform/services/ServicesModule.h"

#include "platform/core/Registry.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/GamesService.h"
#include "platform/services/NativeWebView.h"
#include "platform/services/Notifications.h"
#include "platform/services/Toast.h"
#include "platform/services/VideoNetwork.h"

namespace vt {

void registerServicesModule() {
    // A test or driver session that starts from a clean state sees no old toasts.
    Registry::addResetHook([] { Toast::clear(); });
    registerNotifications();
    registerAdNetworks();
    registerNativeWebView();
    registerGamesService();
    registerVideoNetwork();
}

}  // namespace vt
