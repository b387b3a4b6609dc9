/*
 * Drives the native web view by named calls and answers the calls that come back from it. Two
 * flags, showWebView and showExitView, record which page was opened and decide what the back
 * action does; BackPressedAction clears one when it hides a page, and videonethideWebView clears
 * both. Links and the package id are fetched afresh for each call that needs them.
 */
#include "promo/WebViewController.h"

#include <cctype>

#include "platform/core/Core.h"
#include "platform/services/NativeWebView.h"
#include "platform/services/UrlOpener.h"
#include "promo/AdManager.h"
#include "promo/XMLLoadHandler.h"

namespace vt {

void WebViewController::reflect(Reflector<WebViewController>& r) {
    r.field("showWebView", &WebViewController::showWebView);
    r.field("showExitView", &WebViewController::showExitView);
    r.op("LoadDummyUrls", &WebViewController::LoadDummyUrls);
    r.op("ShowToastMsg", &WebViewController::ShowToastMsg);
    r.op("ShowMoreGames", &WebViewController::ShowMoreGames);
    r.op("BackPressedAction", &WebViewController::BackPressedAction);
    r.op("OpenLink", &WebViewController::OpenLink);
    r.op("ExitApp", &WebViewController::ExitApp);
    r.op("videonethideWebView", &WebViewController::videonethideWebView);
    r.statics("instance", &instance);
}

void WebViewController::awake() {
    instance = this;
    // The receiver captures nothing and looks the instance up at each call, so one arriving after
    // destruction finds no object and is dropped, as are method names other than these three.
    NativeWebView::setReceiver([](const std::string& method, const std::string& argument) {
        WebViewController* self = instance.get();
        if (!self) return;
        if (method == "OpenLink") self->OpenLink(argument);
        else if (method == "ExitApp") self->ExitApp(argument);
        else if (method == "videonethideWebView") self->videonethideWebView(argument);
    });
    callNative("SetToastObj");
}

void WebViewController::onDestroy() {
    // A replaced controller leaves at once, because the receiver now serves its successor.
    if (instance.get() != this) return;
    instance.reset();
    NativeWebView::setReceiver(nullptr);
}

void WebViewController::callNative(const std::string& method, const std::vector<std::string>& args) {
    NativeWebView::call(method, args);
}

// Accepts two or more non-empty parts of letters, digits or underscores joined by dots: "com.game"
// passes; "com", "com." and "a..b" do not. Since '&', '?' and '#' are refused, an id cannot add
// parameters to the address OpenLink builds.
bool WebViewController::isPackageId(const std::string& id) {
    int parts = 1;
    bool partEmpty = true;
    for (const char ch : id) {
        if (ch == '.') {
            if (partEmpty) return false;
            ++parts;
            partEmpty = true;
        } else if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
            partEmpty = false;
        } else {
            return false;
        }
    }
    return parts >= 2 && !partEmpty;
}

void WebViewController::LoadDummyUrls() {
    const AdManager* ads = AdManager::instance.get();
    callNative("LoadDummyExitView", {ads ? ads->ExitLink : ""});
    callNative("LoadDummyMoreGamesView", {ads ? ads->MgLink : ""});
}

void WebViewController::ShowToastMsg(const std::string& text) { callNative("ShowToastMessage", {text}); }

void WebViewController::ShowMoreGames() {
    showWebView = true;
    callNative("showMoreGamesView", {AdManager::instance ? AdManager::instance->MgLink : "", XMLLoadHandler::PackageId()});
}

// From the more-games page, the first press hides it, the second opens the exit view and the third
// hides that again.
void WebViewController::BackPressedAction() {
    if (showWebView) {
        callNative("hideWebView");
        showWebView = false;
    } else if (showExitView) {
        callNative("hideWebView");
        showExitView = false;
    } else {
        callNative("showExitView", {AdManager::instance ? AdManager::instance->ExitLink : "", XMLLoadHandler::PackageId()});
        showExitView = true;
    }
}

void WebViewController::OpenLink(const std::string& id) {
    // The page is a remote one: it may name a store package, nothing else.
    if (!isPackageId(id)) {
        Log::warn("web view asked to open a link that is not a package identifier; refused");
        return;
    }
    UrlOpener::open("market://details?id=" + id);
}

// A desktop run has no task to send to the background: the run ends.
void WebViewController::ExitApp(const std::string&) { Engine::current().requestQuit(); }

// Resets the flags without calling hideWebView; if one stayed set, the next back action would hide
// a page instead of opening the exit view.
void WebViewController::videonethideWebView(const std::string&) {
    showWebView = false;
    showExitView = false;
}

}  // namespace vt
