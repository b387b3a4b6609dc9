// The reminder notifications left with the phone at the first start, and the
// launch and reminder counters that must never wrap round.

#include <climits>

#include "game/progress/PrefKeys.h"
#include "game/shell/Notifynow.h"
#include "platform/services/Notifications.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace vt::test {
namespace {

using std::chrono::hours;

// Reads the clock that Notifications itself uses, as milliseconds since its epoch, so the result
// can be compared directly with fireAtMs.
int64_t notifyClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Notifications::Clock::now().time_since_epoch()).count();
}

// Sorted, so two lists with the same reminders compare equal whatever order the store hands them
// out in.
std::vector<int> notifyIds(const std::vector<PendingNotification>& pending) {
    std::vector<int> ids;
    for (const auto& p : pending) ids.push_back(p.notification.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The whole game started twice over one data folder, as a player would.
class NotifyStartTest : public ::testing::Test {
protected:
    NotifyStartTest() { Log::setStderrLevel(LogLevel::Error); }
    // Both settings are static and outlast the fixture, so they are put back here for whatever
    // test runs next in the same process.
    ~NotifyStartTest() override {
        Assets::setDir(VANTORRA_ASSETS_DIR);
        Log::setStderrLevel(LogLevel::Info);
    }
    // Builds the game over dir_, so a second launch in the same test finds the prefs and reminders
    // the first one stored. A failed scene load is reported, but the app is still returned.
    std::unique_ptr<GameApp> launch() {
        auto app = makeApp(gameAppOptions({}, dir_.path()));
        EXPECT_TRUE(app->openFirstScene());  // the first scene's objects are awake now
        return app;
    }
    // Counts the events of one kind logged after the given mark. The comparison adds 1 for a match
    // and 0 otherwise.
    static int eventsOf(const std::string& kind, uint64_t since) {
        int n = 0;
        for (const auto& e : EventLog::since(since)) n += e.kind == kind;
        return n;
    }

    // Lives as long as the fixture object, which covers all launches of one test. GoogleTest
    // builds a new fixture per test, so no data passes from one test to another.
    TempDir dir_{"vantorra-notify"};
};

TEST_F(NotifyStartTest, AFreshStartSchedulesTheFourRemindersAndTheNextStartLeavesThemAlone) {
    // Declared outside the block because the first app is destroyed at its closing brace, while
    // the ids are still needed to compare with the second start.
    std::vector<int> firstIds;
    {
        // The two clock readings bracket the launch, so a reminder with delay d must be due
        // between before + d and after + d. For the 3 hour one, d is 10,800,000 ms.
        const int64_t before = notifyClockMs();
        auto app = launch();
        const int64_t after = notifyClockMs();
        ASSERT_TRUE(Notifynow::Instance) << "the first scene holds the reminders";
        // A copy, not a reference: the frames below leave the first scene, and the texts are still
        // compared after that.
        const std::vector<std::string> texts = Notifynow::Instance->Allnotificaiontexts;
        ASSERT_EQ(texts.size(), 4u);
        app->engine().runFrames(2);  // on to the menu

        const auto pending = Notifications::pending();
        ASSERT_EQ(pending.size(), 4u);
        // In hours, in the order pending() is expected to list the reminders. Entry i is checked
        // against delay i and text i, so the test also fixes which text goes with which delay.
        const int64_t delays[] = {3, 24, 48, 72};
        for (size_t i = 0; i < 4; ++i) {
            const LocalNotification& n = pending[i].notification;
            const int64_t delayMs = delays[i] * 3600 * 1000;
            EXPECT_GE(pending[i].fireAtMs, before + delayMs) << i;
            EXPECT_LE(pending[i].fireAtMs, after + delayMs) << i;
            EXPECT_LT(after - before, 1000) << "due within a second of now + the delay";
            EXPECT_EQ(n.message, " " + texts[i]);
            EXPECT_EQ(n.title, "Vantorra 3D");
            EXPECT_TRUE(n.sound && n.vibration && n.light);
            EXPECT_EQ(n.ticker, "Ticker");
            EXPECT_EQ(n.smallIcon, "heart");
            EXPECT_EQ(n.smallIconColor, Color(0.f, 0.5f, 0.f, 1.f));
            EXPECT_EQ(n.largeIcon, "app_icon");
            EXPECT_GE(n.id, 0);
        }
        // The index counts the reminders already scheduled, so it ends at 4, one past the last
        // text. The flag at 1 is what makes the next start leave the reminders alone.
        EXPECT_EQ(keys::Notificationtimerindex.get(), 4);
        EXPECT_EQ(keys::Stopnotification.get(), 1);
        firstIds = notifyIds(pending);
    }

    // Taken after the first app is gone, so the counts below cover the second start alone.
    const uint64_t mark = EventLog::lastSeq();
    auto again = launch();
    again->engine().runFrames(2);
    EXPECT_EQ(eventsOf("notifications.cancelAll", mark), 0);
    EXPECT_EQ(eventsOf("notifications.schedule", mark), 0);
    EXPECT_EQ(notifyIds(Notifications::pending()), firstIds) << "the reminders stay with the phone";
    EXPECT_EQ(keys::Notificationtimerindex.get(), 4);
}

// Notifynow on its own object, configured before it wakes.
class NotifyNowTest : public GameTest {
protected:
    ~NotifyNowTest() override { Notifications::open({}); }

    // The object stays inactive while the component is added and filled, so it wakes with its
    // texts and delays in place. Without a delay list, the test gets the one a default-constructed
    // Notifynow carries.
    Notifynow& notifier(size_t texts, std::vector<int> delays = Notifynow().AllTimervalueinhrs) {
        GameObject& g = make("Notifynow");
        g.setActive(false);
        auto& n = g.addComponent<Notifynow>();
        for (size_t i = 0; i < texts; ++i) n.Allnotificaiontexts.push_back("reminder " + std::to_string(i));
        n.AllTimervalueinhrs = std::move(delays);
        g.setActive(true);
        return n;
    }
};

// From the start index on, a reminder is scheduled for each position that has both a text and a
// delay. With 4 texts, nine delays and index 2, positions 2 and 3 remain, which gives 48 and 72
// hours.
TEST_F(NotifyNowTest, EveryReminderThatHasADelayIsScheduledAndTheFlagAlwaysGoesUp) {
    struct Case {
        const char* what;
        size_t texts;
        std::vector<int> delays;
        int startIndex;
        std::vector<int> scheduledHours;
        int stop;
    };
    const std::vector<int> nine{3, 24, 48, 72, 120, 168, 360, 528, 720};
    const Case cases[] = {
        {"more texts than delays", 10, nine, 0, nine, 1},
        {"fewer texts than delays", 2, nine, 0, {3, 24}, 1},
        {"a short delay list", 4, {3, 24}, 0, {3, 24}, 1},
        {"half done at an earlier start", 4, nine, 2, {48, 72}, 1},
        {"no texts", 0, nine, 0, {}, 0},
    };
    for (const Case& c : cases) {
        restart();  // a fresh reminder store
        // Must come before the index is set, and clears the flag left by the previous case: the
        // last case expects 0 although those before it end at 1.
        Prefs::use(nullptr);
        keys::Notificationtimerindex.set(c.startIndex);
        const int64_t before = notifyClockMs();
        notifier(c.texts, c.delays);

        const auto pending = Notifications::pending();
        // Fatal on a mismatch, because the loop below indexes scheduledHours with positions taken
        // from pending.
        ASSERT_EQ(pending.size(), c.scheduledHours.size()) << c.what;
        for (size_t i = 0; i < pending.size(); ++i) {
            // Widened before multiplying: 720 hours are 2,592,000,000 ms, more than a 32-bit int
            // can hold.
            const int64_t due = before + int64_t{c.scheduledHours[i]} * 3600 * 1000;
            EXPECT_NEAR(static_cast<double>(pending[i].fireAtMs), static_cast<double>(due), 1000.0) << c.what << " " << i;
        }
        EXPECT_EQ(keys::Stopnotification.get(), c.stop) << c.what;
        // The index moves on by the number scheduled, not by the number of texts. Half done at 2
        // with two more scheduled, it ends at 4.
        EXPECT_EQ(keys::Notificationtimerindex.get(), c.startIndex + static_cast<int>(c.scheduledHours.size())) << c.what;

        // The next start must not lose them.
        notifier(c.texts, c.delays);
        if (c.stop == 1) {
            EXPECT_EQ(notifyIds(Notifications::pending()), notifyIds(pending)) << c.what;
        }
    }
}

TEST_F(NotifyNowTest, WithTheFlagAlreadySetNothingIsCancelledOrScheduled) {
    LocalNotification earlier;
    earlier.id = 11;
    earlier.message = " from the first start";
    ASSERT_TRUE(Notifications::schedule(earlier, hours(24)));
    // Set before notifier() is called, because the component wakes inside that call and schedules
    // there. A flag raised afterwards would come too late.
    keys::Stopnotification.set(1);

    Notifynow& n = notifier(4);
    // The instance is registered even when the flag keeps the component from scheduling.
    EXPECT_EQ(Notifynow::Instance.get(), &n);
    EXPECT_TRUE(events("notifications.cancelAll").empty());
    ASSERT_EQ(Notifications::pending().size(), 1u);
    EXPECT_EQ(Notifications::pending()[0].notification.id, 11);
}

TEST_F(NotifyNowTest, OneReminderFromTheCurrentDelayAndText) {
    // Wakes without texts, so nothing is scheduled and the index and flag stay at 0. The texts are
    // filled in afterwards, which leaves the direct call below as the one source of reminders.
    Notifynow& n = notifier(0);
    n.Allnotificaiontexts = {"a", "b", "c"};
    n.Timervalueinhrs = 10;
    n.content = "Open now and play game!";
    const int64_t before = notifyClockMs();
    n.CheckNotificationsnow();
    const auto pending = Notifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.message, " Open now and play game!");
    EXPECT_NEAR(static_cast<double>(pending[0].fireAtMs), static_cast<double>(before + 10 * 3600 * 1000), 1000.0);
    EXPECT_EQ(keys::Notificationtimerindex.get(), 1);
    EXPECT_EQ(keys::Stopnotification.get(), 0) << "two texts are still to come";
}

// ---- counters held at the largest int ---------------------------------------------------

class NotifyCountersTest : public GameTest {};

// Adding one to INT_MAX overflows a signed int, which is undefined behaviour in C++, so the index
// has to stay where it is.
TEST_F(NotifyCountersTest, TheReminderIndexStaysAtTheLargestInt) {
    keys::Notificationtimerindex.set(INT_MAX);
    GameObject& g = make("Notifynow");
    g.setActive(false);
    auto& n = g.addComponent<Notifynow>();
    n.Allnotificaiontexts = {"a", "b"};
    g.setActive(true);
    EXPECT_TRUE(Notifications::pending().empty()) << "an index past the texts schedules nothing";

    // Called directly, since the wake above schedules nothing. The index is held, and as it is
    // past both texts the flag still ends at 1.
    n.CheckNotificationsnow();
    EXPECT_EQ(keys::Notificationtimerindex.get(), INT_MAX);
    EXPECT_EQ(keys::Stopnotification.get(), 1);
}

// A missing count becomes 1, a stored 41 becomes 42, and INT_MAX stays as it is.
TEST_F(NotifyCountersTest, EachLaunchCountsOnceAndTheCountStaysAtTheLargestInt) {
    const struct {
        std::optional<int> stored;
        int expected;
    } cases[] = {{std::nullopt, 1}, {41, 42}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        restart();
        Prefs::use(nullptr);
        // Skipped for the first case, so the key is really absent and not a stored zero.
        if (c.stored) keys::SessionCount.set(*c.stored);
        AdManager& scheduler = make("AdManager").addComponent<AdManager>();
        // Several frames, so that counting per frame would show: from 41 it would give 44 and not
        // 42.
        frames(3);
        EXPECT_EQ(keys::SessionCount.get(), c.expected);
        EXPECT_EQ(scheduler.SessionCount, c.expected);
    }
}

}  // namespace
}  // namespace vt::test
