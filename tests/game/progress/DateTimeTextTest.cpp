/*
 * Checks the text form in which moments are stored: writing a moment in UTC, reading it back, and
 * reading a countdown through its preference key. Expected moments are built from UTC fields, and
 * a guard object swaps the process's TZ so that one moment can be written and read under several
 * zone rules. Malformed texts have to come back as an empty result. The tests that go through
 * Prefs also watch the log, where an absent key stays silent and an unreadable value is reported.
 */
#include "game/progress/DateTimeText.h"

#include <stdlib.h>
#include <time.h>

#include <ctime>
#include <optional>

#include "support/GameTest.h"

namespace vt::test {
namespace {

using namespace std::chrono;

// A UTC wall-clock moment.
DateTime utcMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC; mktime would apply the zone that DateTimeTextZone has set.
    return system_clock::from_time_t(timegm(&t));
}

// Runs with the process in another time zone (a POSIX TZ rule, so no zone
// files are needed), and puts the old one back.
class DateTimeTextZone {
public:
    explicit DateTimeTextZone(const char* tz) {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~DateTimeTextZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    DateTimeTextZone(const DateTimeTextZone&) = delete;
    DateTimeTextZone& operator=(const DateTimeTextZone&) = delete;

private:
    // Empty when TZ was not set before; the destructor then unsets it.
    std::optional<std::string> old_;
};

class DateTimeTextTest : public GameTest {};

TEST_F(DateTimeTextTest, UtcIsWrittenMonthFirstWithA24HourClock) {
    EXPECT_EQ(formatDateTime(utcMoment(2026, 3, 5, 7, 8, 9)), "03/05/2026 07:08:09");
    EXPECT_EQ(formatDateTime(utcMoment(2026, 12, 23, 22, 0, 0)), "12/23/2026 22:00:00");
    EXPECT_EQ(formatDateTime(utcMoment(2026, 12, 23, 22, 0, 0) + milliseconds(999)), "12/23/2026 22:00:00")
        << "fractions of a second are dropped";
}

TEST_F(DateTimeTextTest, NeitherATimeZoneNorADaylightSavingSwitchMovesAStoredMoment) {
    // 29 March 2026 01:30 UTC: central Europe switches to summer time at 01:00 UTC.
    const DateTime moment = utcMoment(2026, 3, 29, 1, 30, 0);
    // POSIX rules count westward: JST-9 is nine hours ahead of UTC and EST5EDT five behind.
    for (const char* tz : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "JST-9", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        SCOPED_TRACE(tz);
        const DateTimeTextZone zone(tz);
        EXPECT_EQ(formatDateTime(moment), "03/29/2026 01:30:00");
        EXPECT_EQ(parseDateTime("03/29/2026 01:30:00"), moment);
        // The hour that does not exist on a central European clock that night is an ordinary UTC hour.
        EXPECT_EQ(parseDateTime("03/29/2026 02:30:00"), moment + hours(1));
    }
}

TEST_F(DateTimeTextTest, WhatIsWrittenReadsBackToTheSameSecond) {
    // The text has no fractions of a second, so an uncut now would not compare equal after the
    // round trip.
    const auto now = time_point_cast<seconds>(system_clock::now());
    for (const DateTime when : {DateTime(now), utcMoment(2024, 2, 29, 23, 59, 59), utcMoment(2031, 7, 1, 0, 0, 0)}) {
        const auto text = formatDateTime(when);
        SCOPED_TRACE(text);
        const auto back = parseDateTime(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, when);
    }
}

TEST_F(DateTimeTextTest, OnlyTheExactFormWithFieldsInRangeIsRead) {
    // Two cases would trip a lenient number reader: +2 has the right length but a sign in a
    // digit's place, and \xd9 is a byte beyond ASCII that is negative where char is signed.
    const std::vector<std::string> bad = {
        "",
        "23.12.2026 10:00:00",     // a day-first culture
        "2026-12-23 10:00:00",     // ISO
        "12/23/2026 10:00 PM",     // a 12-hour culture
        "12/23/2026 10:00:00 PM",
        "12/23/2026",
        "1/2/2026 10:00:00",       // no leading zeros
        "13/01/2026 10:00:00",     // month 13
        "00/10/2026 10:00:00",
        "02/30/2026 10:00:00",     // Feb 30
        "02/29/2025 10:00:00",     // not a leap year
        "04/31/2026 10:00:00",
        "12/00/2026 10:00:00",
        "12/23/2026 24:00:00",
        "12/23/2026 10:60:00",
        "12/23/2026 10:00:60",
        "12/23/0000 10:00:00",
        "12/23/2026 10:00:00 ",    // trailing text
        "12/23/2026 10:00:00x",
        " 12/23/2026 10:00:00",
        "12/23/2026T10:00:00",
        "+2/23/2026 10:00:00",
        "12/23/2026 10:00:0\xd9",
    };
    for (const auto& text : bad) EXPECT_FALSE(parseDateTime(text).has_value()) << "'" << text << "'";
    EXPECT_EQ(parseDateTime("02/29/2024 12:00:00"), utcMoment(2024, 2, 29, 12, 0, 0)) << "leap day";
}

TEST_F(DateTimeTextTest, AStoredCountdownReadsAsItsMoment) {
    Prefs::setString("FreeLootNextTime", "07/01/2031 08:30:00");
    EXPECT_EQ(readDueTime("FreeLootNextTime"), utcMoment(2031, 7, 1, 8, 30, 0));
    EXPECT_EQ(logCount("FreeLootNextTime"), 0);
}

TEST_F(DateTimeTextTest, AnAbsentOrUnreadableCountdownIsDueNow) {
    Prefs::setString("DailyLootNextTime", "23.12.2026 10:00:00");
    // Stored as a number: read as text it comes back empty, which is why the log line expected
    // below shows nothing between the quotes.
    Prefs::setInt("TrainingNextTime", 5);

    for (const std::string key : {"FreeGemsNextTime", "DailyLootNextTime", "TrainingNextTime"}) {
        SCOPED_TRACE(key);
        // Now is read inside readDueTime, so the result is bracketed between two clock readings.
        const auto before = system_clock::now();
        const auto due = readDueTime(key);
        EXPECT_GE(due, before);
        EXPECT_LE(due, system_clock::now());
    }
    EXPECT_EQ(logCount("FreeGemsNextTime"), 0) << "absent is not an error";
    EXPECT_EQ(logCount("'DailyLootNextTime' holds '23.12.2026 10:00:00'"), 1);
    EXPECT_EQ(logCount("'TrainingNextTime' holds ''"), 1);
    EXPECT_EQ(Prefs::getString("DailyLootNextTime"), "23.12.2026 10:00:00") << "the stored text is left alone";
}

}  // namespace
}  // namespace vt::test
