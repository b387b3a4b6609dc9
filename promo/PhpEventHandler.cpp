/*
 * Builds an address from a base and a percent-escaped reference and hands it to the URL opener.
 * The base is the component's EventURL, or the event_url setting when that field is empty.
 */
#include "promo/PhpEventHandler.h"

#include <cctype>

#include "platform/core/Core.h"
#include "platform/services/UrlOpener.h"

namespace vt {

namespace {

const Setting<std::string> eventUrl("event_url", "https://vantorra.example/event.php?ref=",
                                    "the event page a reference is appended to");

std::string escapedReference(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // A plain char may be negative, which isalnum does not accept and which would index kHex
        // out of range.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            // High half first, so a space (0x20) becomes %20 and '&' (0x26) becomes %26.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

void PhpEventHandler::reflect(Reflector<PhpEventHandler>& r) {
    r.field("EventURL", &PhpEventHandler::EventURL);
    r.op("PassEvent", &PhpEventHandler::PassEvent);
    r.statics("Instance", &Instance);
}

void PhpEventHandler::awake() { Instance = this; }

void PhpEventHandler::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void PhpEventHandler::PassEvent(const std::string& Reference) {
    UrlOpener::open((EventURL.empty() ? eventUrl.get() : EventURL) + escapedReference(Reference));
}

}  // namespace vt
