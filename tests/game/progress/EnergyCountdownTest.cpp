// The countdown (SubTimer): energy by overdue periods, re-arming, granting
// once per expiry when it does not re-arm (across a restart too), a clock
// set back, a period of 0, an absent or unreadable key, the remaining-time
// label, and the messages to the other components of its object.

#include "EnergyTestSupport.h"

namespace vt::test {
namespace {

using namespace std::chrono_literals;

// Stands in for what answers the countdown's messages (the bonus alert).
class EnergyMessageProbe : public Behaviour {
public:
    // Goes up at every refresh while a countdown that does not re-arm is waiting, but once per
    // expiry when it re-arms.
    int gains = 0;
    int resets = 0;
    void GainSomethingByTime() { ++gains; }
    void TimeResetUpdateYourStuff() { ++resets; }
    static void reflect(Reflector<EnergyMessageProbe>& r) {
        // The messages find their method by name, so these strings have to match the names the
        // countdown sends.
        r.op("GainSomethingByTime", &EnergyMessageProbe::GainSomethingByTime);
        r.op("TimeResetUpdateYourStuff", &EnergyMessageProbe::TimeResetUpdateYourStuff);
    }
};
VT_REGISTER_COMPONENT(EnergyMessageProbe);

const std::string kEnergyCountdownKey = "Bonus5Minute";

struct EnergyCountdownSetup {
    // True starts the next period at expiry; false leaves the countdown expired until
    // StartNextTime is called.
    bool rearm = true;
    int hours = 0;
    int minutes = 30;
    bool withProbe = true;
};

class EnergyCountdownTest : public EnergyTest {
protected:
    // A countdown on kEnergyCountdownKey refreshing its label ("{0}") every second.
    SubTimer& countdown(EnergyCountdownSetup s = {}) {
        GameObject& canvas = make("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& g = make("Countdown", &canvas);
        // Kept inactive until the fields are set, so the countdown does not start with half of its
        // configuration.
        g.setActive(false);
        RectTransform::require(g);
        label_ = &g.addComponent<Text>();
        auto& t = g.addComponent<SubTimer>();
        t.prefString = kEnergyCountdownKey;
        t.hoursToGo = s.hours;
        t.minuteToGo = s.minutes;
        t.shouldContinuToNextTime = s.rearm;
        t.updateDelay = 1;
        t.text = "{0}";
        // Placeholder {0} takes the word of the first key, and dicKeyType names the word the
        // countdown fills with its time, so the label is the bare time.
        t.keys = {"bonus"};
        t.dicKeyType = "bonus";
        t.emptyText = "READY";
        t.timeTextGui = label_;
        probe_ = s.withProbe ? &g.addComponent<EnergyMessageProbe>() : nullptr;
        g.setActive(true);
        frames(1);  // its first refresh: the run is past updateDelay... or not yet
        return t;
    }
    // Runs until the label has been refreshed `n` more times.
    void refreshes(int n) { advance(n * 1.0 + 0.02); }
    const std::string& label() const { return label_->text; }

    // Both point at components made by the latest countdown() call, so they are not to be used
    // between restartGame() and the next call.
    Text* label_ = nullptr;
    EnergyMessageProbe* probe_ = nullptr;
};

TEST_F(EnergyCountdownTest, EnergyCountdownGrantsByOverduePeriods) {
    struct Row {
        std::chrono::seconds overdue;
        int grant;
    };
    // The grant is 2 plus one for each whole 30-minute period overdue, with at most 9 periods
    // counted: 95 min holds 3 and gives 5, 4 h 29 min holds 8 and gives 10, 5 h holds 10 but gives
    // 11.
    const Row rows[] = {{10s, 2}, {29min, 2}, {30min + 5s, 3}, {95min, 5}, {4h + 29min, 10}, {5h, 11}, {30 * 24h, 11}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.overdue.count()) + " s overdue");
        restartGame();
        keys::NoOfEnergies.set(10);
        dueIn(kEnergyCountdownKey, -r.overdue);
        SubTimer& t = countdown();
        refreshes(1);
        EXPECT_EQ(keys::NoOfEnergies.get(), 10 + r.grant) << "added without a cap";
        EXPECT_EQ(label(), "READY");
        EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), 30 * 60, 2) << "the next target is one period from now";
        EXPECT_EQ(probe_->gains, 1);
        // Re-arming sends no TimeResetUpdateYourStuff; that message comes with StartNextTime.
        EXPECT_EQ(probe_->resets, 0);
        refreshes(2);
        EXPECT_EQ(keys::NoOfEnergies.get(), 10 + r.grant) << "re-armed: nothing more until it expires again";
        EXPECT_EQ(t.lootWords.count("bonus"), 1u);
    }
}

TEST_F(EnergyCountdownTest, EnergyCountdownThatWaitsGrantsOncePerExpiryAcrossARestart) {
    keys::NoOfEnergies.set(1);
    // 40 minutes hold one whole period, so the grant is 2 + 1 = 3.
    dueIn(kEnergyCountdownKey, -40min);
    const std::string expiry = keys::countdown(kEnergyCountdownKey).get();
    countdown({.rearm = false});
    refreshes(5);
    EXPECT_EQ(keys::NoOfEnergies.get(), 1 + 3);
    EXPECT_EQ(label(), "READY");
    EXPECT_EQ(keys::countdown(kEnergyCountdownKey).get(), expiry) << "it waits for StartNextTime";
    // The expiry that was paid is stored as text. As long as it equals the countdown's own,
    // nothing more is granted, and this mark is what carries over the restart.
    EXPECT_EQ(keys::countdownGranted(kEnergyCountdownKey).get(), expiry);
    EXPECT_GE(probe_->gains, 5) << "the bonus hears it is waiting at every refresh";

    restartGame();
    countdown({.rearm = false});
    refreshes(3);
    EXPECT_EQ(keys::NoOfEnergies.get(), 4) << "the grant is remembered";
    EXPECT_EQ(label(), "READY");

    SubTimer& t = *GameObject::find("Canvas/Countdown")->getComponent<SubTimer>();
    t.StartNextTime();
    EXPECT_EQ(probe_->resets, 1);
    EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), 30 * 60, 2);
    refreshes(1);
    EXPECT_TRUE(label() == "29:59" || label() == "29:58") << label();
    EXPECT_EQ(keys::NoOfEnergies.get(), 4);

    // The new expiry no longer matches the granted one, and at less than one period overdue it is
    // worth 2.
    dueIn(kEnergyCountdownKey, -1min);  // the next period has run out
    refreshes(2);
    EXPECT_EQ(keys::NoOfEnergies.get(), 4 + 2) << "the next expiry grants once";
}

TEST_F(EnergyCountdownTest, EnergyCountdownAfterTheClockWasSetBackRestartsWithoutGranting) {
    struct Row {
        std::chrono::seconds ahead;
        bool setBack;
        const char* shown;
    };
    // One period is 30 minutes; first-run set-up arms bonuses up to 72 hours ahead.
    for (const Row r : {Row{72h + 31min, true, "30:00"}, Row{400 * 24h, true, "30:00"}, Row{72h + 29min, false, "3 Days"},
                        Row{72h, false, "2 Days"}}) {
        // The limit is 72 h plus one period, here 72 h 30 min. 31 minutes over 72 h is taken as a
        // clock set back, 29 is kept and reads as 3 whole days, and an exact 72 h has lost a
        // moment by the time it is read, so it shows 2.
        SCOPED_TRACE(std::to_string(r.ahead.count()) + " s ahead");
        for (const bool rearm : {true, false}) {
            restartGame();
            keys::NoOfEnergies.set(5);
            dueIn(kEnergyCountdownKey, r.ahead);
            countdown({.rearm = rearm});
            refreshes(1);
            EXPECT_EQ(keys::NoOfEnergies.get(), 5);
            EXPECT_EQ(probe_->gains, 0);
            if (r.setBack) {
                EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), 30 * 60, 2);
                EXPECT_TRUE(label() == r.shown || label() == "29:59") << label();
                EXPECT_EQ(logCount("the clock was set back"), 1);
            } else {
                EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), r.ahead.count(), 2) << "left alone";
                EXPECT_EQ(label(), r.shown);
            }
        }
    }
}

TEST_F(EnergyCountdownTest, EnergyCountdownWithoutMinutesGrantsTwo) {
    for (const bool rearm : {true, false}) {
        SCOPED_TRACE(rearm ? "re-arming" : "waiting");
        restartGame();
        keys::NoOfEnergies.set(0);
        dueIn(kEnergyCountdownKey, -5h);
        // With 0 minutes no overdue periods are counted, so only the base 2 is granted although
        // five one-hour periods have passed. The next target does use the hours, hence 3600 s.
        countdown({.rearm = rearm, .hours = 1, .minutes = 0});
        refreshes(3);
        EXPECT_EQ(keys::NoOfEnergies.get(), 2);
        if (rearm) {
            EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), 3600, 2);
        }
    }
}

TEST_F(EnergyCountdownTest, EnergyCountdownWithAnAbsentOrUnreadableKeyIsDueNowAndGrantsTwoOnce) {
    struct Row {
        const char* stored;  // nullptr: absent
        int warnings;
    };
    for (const Row r : {Row{nullptr, 0}, Row{"23.12.2026 10:00:00", 1}, Row{"soon", 1}}) {
        for (const bool rearm : {true, false}) {
            SCOPED_TRACE(std::string(r.stored ? r.stored : "absent") + (rearm ? ", re-arming" : ", waiting"));
            restartGame();
            // Stored keys outlive restartGame(), so the countdown and the granted mark left by the
            // case before have to go.
            Prefs::deleteKey(kEnergyCountdownKey);
            Prefs::deleteKey(keys::countdownGranted(kEnergyCountdownKey).name);
            if (r.stored) keys::countdown(kEnergyCountdownKey).set(r.stored);
            keys::NoOfEnergies.set(0);
            countdown({.rearm = rearm});
            refreshes(3);
            EXPECT_EQ(keys::NoOfEnergies.get(), 2);
            // Three refreshes give one warning, because the unreadable text is replaced with a
            // valid moment.
            EXPECT_EQ(logCount("is not a date-time"), r.warnings);
            if (rearm) {
                EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), 30 * 60, 2);
                EXPECT_TRUE(label() == "29:59" || label() == "29:58") << label();
            } else {
                EXPECT_NEAR(secondsUntil(kEnergyCountdownKey), 0, 5) << "now is stored in its place";
                EXPECT_EQ(label(), "READY");
                // The stored moment matters here: if the key were still absent, the new start
                // would take a fresh now and grant another 2.
                restartGame();
                countdown({.rearm = rearm});
                refreshes(2);
                EXPECT_EQ(keys::NoOfEnergies.get(), 2) << "and granted once";
            }
        }
    }
}

TEST_F(EnergyCountdownTest, EnergyTimeLabelFormatting) {
    struct Row {
        std::chrono::seconds left;
        const char* shown;
    };
    // Under an hour the label is mm:ss, from one hour h:mm:ss with the hours unpadded, and from 24
    // h whole days only, so 2 days and 3 h read 2 Days.
    const Row rows[] = {
        {5s, "00:05"},
        {59min + 59s, "59:59"},
        {1h, "1:00:00"},
        {1h + 5min + 30s, "1:05:30"},
        {23h + 59min + 59s, "23:59:59"},
        {24h, "1 Days"},
        {2 * 24h + 3h, "2 Days"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shown);
        restartGame();
        // A second more: the remainder is a fraction of a second short of it when read.
        dueIn(kEnergyCountdownKey, r.left + 1s);
        countdown();
        refreshes(1);
        EXPECT_EQ(label(), r.shown);
    }
}

TEST_F(EnergyCountdownTest, EnergyCountdownLabelFillsEveryOutputWithItsWords) {
    dueIn(kEnergyCountdownKey, 5min + 1s);
    SubTimer& t = countdown({.withProbe = false});
    GameObject& g = t.gameObject();
    t.timeText = &make("World", &g).addComponent<Text>();
    t.strockTimeTxt = &make("Outline", &g).addComponent<Text>();
    // Double braces come out as single ones, the format after the colon has no effect on the time
    // text, and {1} takes the empty text because its key has no word.
    t.text = "{{bonus}} {0} / {1} / {0:00}";
    t.keys = {"bonus", "nothing here"};
    refreshes(1);
    for (const Ref<Text>& out : {t.timeTextGui, t.timeText, t.strockTimeTxt})
        EXPECT_EQ(out->text, "{bonus} 05:00 / READY / 05:00");

    t.lootWords["coins"] = [] { return std::string("500"); };
    t.keys = {"coins"};
    t.text = "+{0} in {1}";
    refreshes(2);
    // With one key, {1} has nothing to stand for and stays in the label as written.
    EXPECT_EQ(label(), "+500 in {1}");
    EXPECT_EQ(logCount("has a placeholder beyond its 1 key(s)"), 1) << "said once, not at every refresh";

    // An interval of 0 stops the refreshes, so the changed text does not reach the label.
    t.updateDelay = 0;
    t.text = "never shown";
    refreshes(2);
    EXPECT_EQ(label(), "+500 in {1}") << "no refresh interval: no refreshes";
}

}  // namespace
}  // namespace vt::test
