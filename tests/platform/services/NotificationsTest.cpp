/*
 * Checks the store of local reminders: what is scheduled comes back from pending() in order of
 * fire time, and the event log records each action. Opening with an empty path keeps the reminders
 * in memory, while opening with a file makes them outlast a reset and a change of store.
 * pendingIn() reads a given file without making it the current store. The current store is shared
 * static state, so the fixture sets it back to memory around each test.
 */
#include "platform/services/Notifications.h"

#include <fstream>
#include <sstream>

#include "ServicesTestSupport.h"
#include "platform/core/Registry.h"
#include "support/TempDir.h"

namespace vt::test {
namespace {

using namespace std::chrono_literals;

// Uses the service's own clock, so the result can be compared directly with fireAtMs.
int64_t notifyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Notifications::Clock::now().time_since_epoch()).count();
}

// Leaves sound, vibration, light and the small icon unset, so the first test below also pins the
// defaults of sound, light and the small icon.
LocalNotification notifyReminder(int id, std::string message) {
    LocalNotification n;
    n.id = id;
    n.title = "Vantorra 3D";
    n.message = std::move(message);
    n.ticker = "Ticker";
    n.smallIconColor = Color(0.f, 0.5f, 0.f, 1.f);
    n.largeIcon = "app_icon";
    return n;
}

class NotifyServiceTest : public ServicesTest {
protected:
    // The store outlives a single test, so it is set to memory both before and after; a file
    // opened by one test is then not still in use in the next.
    NotifyServiceTest() { Notifications::open({}); }
    ~NotifyServiceTest() override { Notifications::open({}); }
};

TEST_F(NotifyServiceTest, AScheduledReminderIsPendingWithEveryFieldAndItsFireTime) {
    LocalNotification n = notifyReminder(7, " Open now and play game!");
    n.vibration = false;
    // The service reads the clock somewhere between these two readings, so the fire time is
    // checked as a range and not as one exact value.
    const int64_t before = notifyNowMs();
    ASSERT_TRUE(Notifications::schedule(n, 3h));
    const int64_t after = notifyNowMs();

    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    const LocalNotification& got = pending[0].notification;
    EXPECT_EQ(got.id, 7);
    EXPECT_EQ(got.title, "Vantorra 3D");
    EXPECT_EQ(got.message, " Open now and play game!");
    EXPECT_TRUE(got.sound);
    EXPECT_FALSE(got.vibration);
    EXPECT_TRUE(got.light);
    EXPECT_EQ(got.ticker, "Ticker");
    EXPECT_EQ(got.smallIcon, "heart");
    EXPECT_EQ(got.smallIconColor, Color(0.f, 0.5f, 0.f, 1.f));
    EXPECT_EQ(got.largeIcon, "app_icon");
    // Three hours are 3 * 3600 * 1000 = 10,800,000 ms, while the event's delaySeconds holds the
    // same delay as 10800.
    EXPECT_GE(pending[0].fireAtMs, before + 3 * 3600 * 1000);
    EXPECT_LE(pending[0].fireAtMs, after + 3 * 3600 * 1000);

    const auto recorded = events("notifications.schedule");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].data["id"], 7);
    EXPECT_EQ(recorded[0].data["delaySeconds"], 3 * 3600.0);
    EXPECT_EQ(recorded[0].data["message"], " Open now and play game!");
    EXPECT_EQ(recorded[0].data["fireAt"], formatUtc(pending[0].fireAtMs));
}

TEST_F(NotifyServiceTest, PendingRemindersComeSoonestFirstAndCancelAllEndsThemAll) {
    // The later reminder is scheduled first, so a list in order of insertion would fail the checks
    // below.
    ASSERT_TRUE(Notifications::schedule(notifyReminder(1, "later"), 48h));
    ASSERT_TRUE(Notifications::schedule(notifyReminder(2, "sooner"), 24h));
    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].notification.message, "sooner");
    EXPECT_EQ(pending[1].notification.message, "later");

    // The return value is the number of reminders dropped, and the whole call leaves one event
    // carrying that number, not one event per reminder.
    EXPECT_EQ(Notifications::cancelAll(), 2);
    EXPECT_TRUE(Notifications::pending().empty());
    const auto cancelled = events("notifications.cancelAll");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].data["cancelled"], 2);
}

TEST_F(NotifyServiceTest, TheSameIdReplacesThePendingReminderAndAPastOneIsNotPending) {
    ASSERT_TRUE(Notifications::schedule(notifyReminder(5, "first"), 3h));
    ASSERT_TRUE(Notifications::schedule(notifyReminder(5, "second"), 3h));
    // A negative delay is accepted, but its fire time has already passed, so pending() leaves it
    // out. Of the three calls only the second reminder with id 5 remains.
    ASSERT_TRUE(Notifications::schedule(notifyReminder(6, "fires at once"), -2h));
    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.message, "second");
}

TEST_F(NotifyServiceTest, MessageTextIsStoredAsGivenNeverReadAsSql) {
    // The quote would end a string literal if the text were pasted into a statement. Scheduling
    // and listing another reminder afterwards shows that the table is still there.
    const std::string hostile = "it's'); DROP TABLE notifications; --";
    ASSERT_TRUE(Notifications::schedule(notifyReminder(9, hostile), 1h));
    ASSERT_TRUE(Notifications::schedule(notifyReminder(10, "still here"), 2h));
    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].notification.message, hostile);
}

TEST_F(NotifyServiceTest, AStoreFileKeepsRemindersForTheNextRunAndTheListerReadsIt) {
    TempDir dir;
    const auto file = dir / Notifications::kFileName;
    EXPECT_TRUE(Notifications::pendingIn(file).empty()) << "a missing file is no reminders";
    EXPECT_FALSE(std::filesystem::exists(file)) << "looking creates nothing";

    Notifications::open(file);
    ASSERT_TRUE(Notifications::schedule(notifyReminder(3, "come back"), 24h));
    Registry::resetStatics();  // a new engine in the same process keeps the run's file
    EXPECT_EQ(Notifications::pending().size(), 1u);
    // Switching to memory hides the file's reminder but does not delete it: the lister still finds
    // it below, and so does opening the file again.
    Notifications::open({});
    EXPECT_TRUE(Notifications::pending().empty()) << "memory again";

    const auto listed = Notifications::pendingIn(file);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].notification.message, "come back");
    Notifications::open(file);
    EXPECT_EQ(Notifications::pending().size(), 1u);
}

TEST_F(NotifyServiceTest, AFileThatIsNoStoreIsLeftAloneAndTheRunKeepsRemindersInMemory) {
    TempDir dir;
    const auto file = dir / Notifications::kFileName;
    const std::string junk(4096, 'x');
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before open() looks at the file.
    std::ofstream(file, std::ios::binary) << junk;

    Notifications::open(file);
    EXPECT_EQ(logCount("cannot open the reminder store", LogLevel::Error), 1);
    // After the failed open the service still accepts reminders, now in memory. pendingIn() has
    // nothing to fall back on and throws for the same file.
    ASSERT_TRUE(Notifications::schedule(notifyReminder(1, "in memory"), 1h));
    EXPECT_EQ(Notifications::pending().size(), 1u);
    EXPECT_THROW(Notifications::pendingIn(file), std::runtime_error);

    // Reads the file back in binary and compares all 4096 bytes, so even a rewritten header would
    // show.
    std::stringstream kept;
    kept << std::ifstream(file, std::ios::binary).rdbuf();
    EXPECT_EQ(kept.str(), junk);
}

TEST_F(NotifyServiceTest, ACleanStateForgetsRemindersHeldInMemory) {
    ASSERT_TRUE(Notifications::schedule(notifyReminder(1, "old session"), 1h));
    // With no file behind the store, the reset empties it; the file test above makes the same call
    // and keeps its reminder.
    Registry::resetStatics();
    EXPECT_TRUE(Notifications::pending().empty());
}

TEST(NotifyFormatTest, FireTimesReadAsUtc) {
    EXPECT_EQ(formatUtc(0), "1970-01-01 00:00:00 UTC");
    // The value is in milliseconds: 1714564800123 is 1714564800 whole seconds, and the remaining
    // 123 ms are dropped from the text.
    EXPECT_EQ(formatUtc(1714564800123), "2024-05-01 12:00:00 UTC");
}

}  // namespace
}  // namespace vt::test
