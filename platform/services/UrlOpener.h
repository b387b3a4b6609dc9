#pragma once
// UrlOpener: the phone's "open this address" call. Only web pages, mail and
// store links are opened; anything else (file:, javascript:, intent:, ...)
// is refused, because addresses come from remote documents and settings.
//
// Every accepted address is recorded as the event "url.open"; it reaches the
// desktop's browser through xdg-open only when the setting `open_urls` is on,
// so tests and bots never start a browser.

#include <string_view>

namespace vt {

class UrlOpener {
public:
    // True when the address was accepted (whether or not a browser was started).
    static bool open(std::string_view url);
    // Waits for the xdg-open processes started so far to end (shutdown, tests).
    static void waitForHandOffs();
};

}  // namespace vt
