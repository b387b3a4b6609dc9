#pragma once
// NativeWebView: the stand-in for the phone's native web-view layer, reached
// by static method name with text arguments. Every call is recorded as the
// event "webview.native" with its method and arguments. "showMoreGamesView"
// and "showExitView" open an overlay showing the page address with a close
// control (the exit page also has a leave control); "hideWebView" closes it;
// "ShowToastMessage" shows a toast. The layer calls back into the game by
// method name through the receiver the bridge registers: "videonethideWebView"
// when the player closes a page, "ExitApp" when they confirm leaving, and
// "OpenLink" with the app the more-games page offers when its store button
// is pressed (the app its address names as id=..., decoded as a page would
// hand it over, else the setting webview.more_games_app; the game checks it).

#include <functional>
#include <string>
#include <vector>

namespace vt {

class NativeWebView {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& argument)>;

    // False for a method the layer does not have (logged, nothing happens).
    static bool call(const std::string& method, const std::vector<std::string>& args = {});
    static void setReceiver(Receiver receiver);
    // Whether a page overlay is up, and the address it shows (empty: none).
    static bool isShowing();
    static std::string shownAddress();
    // The overlay's close control, as a tap on it would (false: none up).
    static bool closeShowing();
};

// Called once by the services module.
void registerNativeWebView();

}  // namespace vt
