/*
 * Opens a mail to the configured support address with a fixed subject and body. whyNotPlain judges
 * the address, and both open and mailAddress rely on it: open to log the reason and stop,
 * mailAddress to return nothing.
 */
#include "game/shell/FeedBack.h"

#include <cctype>

#include "platform/core/Core.h"
#include "platform/services/UrlOpener.h"

namespace vt::feedback {

namespace {

const Setting<std::string> supportEmail("support_email", "support@vantorra.example",
                                        "the address the menu's feedback button writes to");

constexpr std::string_view kSubject = "Vantorra 3d";
constexpr std::string_view kBody = "Vantorra 3D Feedbck";

// Percent-encoding for a URI: unreserved characters stay, every other byte is %XX.
std::string uriEscaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Taken as unsigned, so bytes above 0x7F print as two hex digits and suit isalnum. A space
        // becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
        out += unreserved ? std::string(1, ch) : fmt::format("%{:02X}", c);
    }
    return out;
}

// Why `recipient` is not a plain address; empty when it is one.
std::string whyNotPlain(std::string_view recipient) {
    if (recipient.empty()) return "is empty";
    int ats = 0;
    for (const char ch : recipient) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "has a control character";
        if (c == ' ') return "has a space";
        // These have a meaning of their own in a URI: a '?' in the address would begin the header
        // fields early, and a '%' would read as an escape.
        if (ch == '?' || ch == '&' || ch == '#' || ch == '%') return fmt::format("has a '{}'", ch);
        if (ch == '@') ++ats;
    }
    if (ats != 1) return fmt::format("has {} '@' instead of one", ats);
    const size_t at = recipient.find('@');
    // Exactly one '@' is certain by now, so the find succeeds; "@host" and "name@" are both
    // refused here.
    if (at == 0 || at + 1 == recipient.size()) return "has nothing on one side of its '@'";
    return {};
}

// The recipient as a log may show it: control characters as \xNN.
std::string shown(std::string_view text) {
    // Escaping keeps a line break in the setting from splitting the log entry: a newline shows as
    // \x0a.
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        out += (c < 0x20 || c == 0x7f) ? fmt::format("\\x{:02x}", c) : std::string(1, ch);
    }
    return out;
}

}  // namespace

std::optional<std::string> mailAddress(std::string_view recipient) {
    if (!whyNotPlain(recipient).empty()) return std::nullopt;
    return "mailto:" + std::string(recipient) + "?subject=" + uriEscaped(kSubject) + "&body=" + uriEscaped(kBody);
}

bool open() {
    const std::string recipient = supportEmail.get();
    if (const std::string why = whyNotPlain(recipient); !why.empty()) {
        Log::warn("feedback mail not opened: the support address '{}' (setting {}) {}", shown(recipient),
                  supportEmail.key(), why);
        return false;
    }
    // The dereference relies on the check above: mailAddress returns nothing only when whyNotPlain
    // gives a reason.
    return UrlOpener::open(*mailAddress(recipient));
}

}  // namespace vt::feedback
