#pragma once
// Date-time texts of the countdown keys: a date and time in UTC, always in
// the one fixed form "MM/dd/yyyy HH:mm:ss" (24-hour). The form never follows
// the device's language or region, so a change of either can never make a
// stored countdown unreadable; and the moment is UTC, so moving to another
// time zone or a daylight-saving switch never moves a countdown.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

using DateTime = std::chrono::system_clock::time_point;

// UTC, to the second (any fraction is dropped).
std::string formatDateTime(DateTime when);
// Exactly the form above with every field in range; nothing before or after.
std::optional<DateTime> parseDateTime(std::string_view text);
// When the countdown stored under `key` expires. An absent or unreadable key
// reads as due now (a warning names an unreadable one), so a damaged value
// grants the bonus once instead of blocking it for good.
DateTime readDueTime(const std::string& key);

}  // namespace vt
