#pragma once
// The feedback mail: a "mailto:" address to the support address (the setting
// `support_email`) with the game's subject and body, handed to the phone's
// open-address call. ButtonCanvasEvents' FeedBack button opens it.

#include <optional>
#include <string>
#include <string_view>

namespace vt::feedback {

// The mail address for `recipient`, or nothing when the recipient is not a
// plain address (exactly one '@' with something on both sides; no '?', '&',
// '#', '%', spaces or control characters), since those would change the
// subject, the body or the recipients of the mail.
std::optional<std::string> mailAddress(std::string_view recipient);

// Opens the feedback mail to the configured support address. False, with a
// log line saying why, when the address is not a plain one or the address
// was refused.
bool open();

}  // namespace vt::feedback
