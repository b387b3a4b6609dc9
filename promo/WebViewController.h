#pragma once
// WebViewController: the bridge to the native web view that shows the
// more-games and exit pages over the game, toasts and the share sheet. The
// native layer calls back by method name (OpenLink, ExitApp,
// videonethideWebView); a link it names must be a store package identifier.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class WebViewController : public Behaviour {
public:
    static inline Ref<WebViewController> instance;

    bool showWebView = false;   // the more-games page is up
    bool showExitView = false;  // the exit page is up

    // Pre-loads the exit page and the more-games page, so they show at once when asked for.
    void LoadDummyUrls();
    void ShowToastMsg(const std::string& text);
    void ShowMoreGames();
    // Back while online: hides the page that is up, else shows the exit page.
    void BackPressedAction();
    // From the native layer.
    void OpenLink(const std::string& id);
    void ExitApp(const std::string& text);
    void videonethideWebView(const std::string& text);

    // A static call on the native layer, recorded with its arguments.
    static void callNative(const std::string& method, const std::vector<std::string>& args = {});
    // Whether `id` has the form name.name[.name...] of letters, digits and underscores.
    static bool isPackageId(const std::string& id);

    static void reflect(Reflector<WebViewController>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
