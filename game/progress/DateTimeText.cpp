/*
 * Converts between moments in time and the fixed UTC text in which countdowns are stored.
 * Formatting and parsing mirror each other, and readDueTime puts the parser on top of the
 * preference store, falling back to the present moment when there is no usable text.
 */
#include "game/progress/DateTimeText.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace vt {
namespace {

// Parsing takes the required length and the separators from this pattern, but the digit offsets
// and the format string repeat its layout, so all three must change together.
constexpr std::string_view kForm = "MM/dd/yyyy HH:mm:ss";

// 2000 is a leap year, while 1900 is not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be known to be 1 to 12, because it indexes the table.
int daysIn(int month, int year) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// The digits at [at, at + count) as a number, or -1 when any is not a digit.
int digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string formatDateTime(DateTime when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    // tm counts months from 0 and years from 1900, hence the + 1 and + 1900 below.
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // The exact length keeps the fixed offsets read below inside the text.
    if (text.size() != kForm.size()) return std::nullopt;
    for (size_t i = 0; i < kForm.size(); ++i) {
        const bool separator = kForm[i] == '/' || kForm[i] == ' ' || kForm[i] == ':';
        if (separator && text[i] != kForm[i]) return std::nullopt;
    }
    const int month = digits(text, 0, 2);
    const int day = digits(text, 3, 2);
    const int year = digits(text, 6, 4);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    // A field with a non-digit arrives as -1 and fails its lower bound. The month is tested first,
    // so daysIn never sees a bad one.
    if (month < 1 || month > 12 || year < 1 || day < 1 || day > daysIn(month, year)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;

    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    static_assert(sizeof(std::time_t) >= 8, "every year 1..9999 must fit");
    // timegm reads the fields as UTC, where mktime would apply the local time zone. It would also
    // roll 30 February over into March, which the day check above prevents.
    const std::time_t t = timegm(&utc);
    return std::chrono::system_clock::from_time_t(t);
}

DateTime readDueTime(const std::string& key) {
    // Taken once, so both fallbacks return the same moment.
    const auto now = std::chrono::system_clock::now();
    if (!Prefs::hasKey(key)) return now;
    const std::string text = Prefs::getString(key);
    if (const auto due = parseDateTime(text)) return *due;
    Log::warn("countdown key '{}' holds '{}', which is not a date-time of the form {}; treating it as due now", key,
              text, kForm);
    return now;
}

}  // namespace vt
