#include "promo/WebViewController.h"

#include "platform/core/Core.h"
#include "promo/AdManager.h"

namespace vt {

void WebViewController::reflect(Reflector<WebViewController>& r) {
    r.op("LoadDummyUrls", &WebViewController::LoadDummyUrls);
    r.statics("instance", &instance);
}

void WebViewController::awake() { instance = this; }

void WebViewController::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void WebViewController::callNative(const std::string& method, const std::vector<std::string>& args) {
    EventLog::record("webview.native", {{"method", method}, {"args", args}});
}

void WebViewController::LoadDummyUrls() {
    const AdManager* ads = AdManager::instance.get();
    EventLog::record("webview.loadDummyUrls",
                     {{"exitLink", ads ? ads->ExitLink : ""}, {"mgLink", ads ? ads->MgLink : ""}});
}

}  // namespace vt
