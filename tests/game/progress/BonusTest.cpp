// The timed bonuses on the menu: a countdown that runs out grants its
// energy once (across a restart too) and lights its alert until the bonus
// is claimed; a claim restarts the countdown and clears the alert; a claim
// with the alert off changes nothing; both buttons show their labels.

#include <regex>

#include "EnergyTestSupport.h"
#include "game/progress/pages/BonusAlertManager.h"
#include "game/progress/pages/BonusPage.h"
#include "platform/tween/Tween.h"

namespace vt::test {
namespace {

using namespace std::chrono_literals;

// One of the menu's two bonuses, as the scene configures it.
struct BonusOnMenu {
    const char* button;  // the object holding the countdown and its alert
    const char* caption;
    const char* countdownKey;
    const char* alertKey;
    // Only compared with the countdown after a claim; changing it here does not change the bonus
    // itself, so it has to match the scene.
    std::chrono::seconds period;
    const char* claimOp;
};
const BonusOnMenu kBonusFiveMinute{"PageCanvas/BonusStrip/Bonus5Min", "5 MIN BONUS", "Bonus5Minute",
                                   "Bonus5MinuteAlert", 5min, "Claim5MinuteBonus"};
const BonusOnMenu kBonusDaily{"PageCanvas/BonusStrip/BonusDaily", "DAILY BONUS", "Bonus1NextTime", "Bonus24HourAlert",
                              24h, "Claim24HourBonus"};

class BonusMenuTest : public EnergyTest {
protected:
    // Runs a single frame after loading, so checks made straight after it see the labels and
    // badges before a refresh interval has passed.
    void openMenu() {
        ASSERT_TRUE(engine_->loadSceneNow("Menu"));
        frame();
    }
    static GameObject& part(const BonusOnMenu& b, const std::string& child) {
        GameObject* g = GameObject::find(b.button);
        // Throwing with the path in the message ends the test at once, where a null would only
        // crash later at the dereference.
        if (!g) throw std::runtime_error(std::string("no bonus button ") + b.button);
        if (child.empty()) return *g;
        Transform* t = g->transform().find(child);
        if (!t) throw std::runtime_error(std::string(b.button) + " has no " + child);
        return t->gameObject();
    }
    static std::string timeShown(const BonusOnMenu& b) { return part(b, "Face/Time").getComponent<Text>()->text; }
    static bool badgeShown(const BonusOnMenu& b) { return part(b, "Badge").activeInHierarchy(); }
    static int alert(const BonusOnMenu& b) { return keys::bonusAlert(b.alertKey).get(); }
    // Goes through the UI as a player's tap does, so the button's wiring is tested along with the
    // page operation.
    void claim(const BonusOnMenu& b) { tapButton(std::string(b.button) + "/Face"); }
};

TEST_F(BonusMenuTest, BonusThatRunsOutGrantsOnceAndStaysLitUntilClaimedAcrossARestart) {
    keys::NoOfEnergies.set(3);
    dueIn(kBonusFiveMinute.countdownKey, -12min);  // 2 + two whole five-minute periods overdue
    // The daily bonus is kept hours away so that the energy counted below comes from the
    // five-minute one alone.
    dueIn(kBonusDaily.countdownKey, 3h);
    // Kept as text to show that a waiting countdown leaves its expiry alone: a moved expiry would
    // count as a new one and could be granted again.
    const std::string expiry = keys::countdown(kBonusFiveMinute.countdownKey).get();
    openMenu();
    advance(5.2);  // five refreshes of the waiting bonus
    EXPECT_EQ(keys::NoOfEnergies.get(), 3 + 4) << "granted once, not at every refresh";
    EXPECT_EQ(alert(kBonusFiveMinute), 1);
    EXPECT_TRUE(badgeShown(kBonusFiveMinute));
    EXPECT_EQ(timeShown(kBonusFiveMinute), "CLAIM!");
    EXPECT_EQ(keys::countdown(kBonusFiveMinute.countdownKey).get(), expiry) << "it waits for the claim";
    EXPECT_EQ(alert(kBonusDaily), 0);
    EXPECT_FALSE(badgeShown(kBonusDaily));

    // The badge pulses: its scale moves and comes back.
    GameObject& badge = part(kBonusFiveMinute, "Badge");
    EXPECT_TRUE(Tween::isTweening(badge));
    float least = 10, most = 0;
    for (int i = 0; i < 60; ++i) {
        frame();
        least = std::min(least, badge.transform().localScale().x);
        most = std::max(most, badge.transform().localScale().x);
    }
    EXPECT_NEAR(least, 1.f, 0.03f);
    EXPECT_GT(most, 1.1f);

    restartGame();
    // The 3 + 4 = 7 kept over the restart becomes 5, so a second grant at the next refresh would
    // show as a higher number.
    keys::NoOfEnergies.set(keys::NoOfEnergies.get() - 2);  // a level was played meanwhile
    openMenu();
    EXPECT_TRUE(badgeShown(kBonusFiveMinute)) << "lit from the first frame after a restart";
    EXPECT_EQ(timeShown(kBonusFiveMinute), "CLAIM!");
    advance(3.2);
    EXPECT_EQ(keys::NoOfEnergies.get(), 5) << "the grant is remembered over the restart";
    EXPECT_EQ(alert(kBonusFiveMinute), 1);
    EXPECT_TRUE(badgeShown(kBonusFiveMinute));
}

TEST_F(BonusMenuTest, BonusClaimRestartsTheCountdownAndClearsTheAlert) {
    const struct {
        BonusOnMenu bonus;
        // Just after a claim the five-minute label reads 05:00 or 04:59. The daily one has already
        // lost a moment of its 24 hours and reads like 23:59:59, because a full day would be shown
        // as days.
        const char* shownAfterClaim;  // what the label looks like one period ahead
    } rows[] = {{kBonusFiveMinute, R"(0[45]:[0-5]\d)"}, {kBonusDaily, R"(2[34]:[0-5]\d:[0-5]\d)"}};
    for (const auto& row : rows) {
        const BonusOnMenu& b = row.bonus;
        SCOPED_TRACE(b.caption);
        restartGame();
        keys::NoOfEnergies.set(6);
        // Both countdowns are first put out of the way, then the one under test is made overdue,
        // so only that one can add energy.
        dueIn(kBonusFiveMinute.countdownKey, 2h);
        dueIn(kBonusDaily.countdownKey, 2h);
        dueIn(b.countdownKey, -1min);
        openMenu();
        advance(2.2);
        ASSERT_EQ(alert(b), 1);
        const int energy = keys::NoOfEnergies.get();
        // One minute overdue holds no whole period of either bonus, so the grant is the base 2.
        EXPECT_EQ(energy, 6 + 2);

        claim(b);
        EXPECT_NEAR(secondsUntil(b.countdownKey), b.period.count(), 2) << "one period from now";
        EXPECT_EQ(alert(b), 0);
        EXPECT_FALSE(badgeShown(b));
        EXPECT_TRUE(std::regex_match(timeShown(b), std::regex(row.shownAfterClaim))) << timeShown(b);
        EXPECT_EQ(Tween::count(part(b, "Badge")), 0) << "no pulse left running";

        advance(3.2);
        EXPECT_EQ(keys::NoOfEnergies.get(), energy) << "the claim pays nothing itself";
        EXPECT_EQ(alert(b), 0);
        EXPECT_FALSE(badgeShown(b));

        // The next period runs out: it grants and lights again.
        dueIn(b.countdownKey, -10s);
        advance(2.2);
        // Ten seconds overdue gives the base 2 again. The new expiry differs from the one already
        // granted, so it pays once more.
        EXPECT_EQ(keys::NoOfEnergies.get(), energy + 2);
        EXPECT_EQ(alert(b), 1);
        EXPECT_TRUE(badgeShown(b));
    }
}

TEST_F(BonusMenuTest, BonusClaimWithTheAlertOffChangesNothing) {
    for (const BonusOnMenu& b : {kBonusFiveMinute, kBonusDaily}) {
        SCOPED_TRACE(b.caption);
        restartGame();
        keys::NoOfEnergies.set(4);
        // Still three minutes ahead, so neither alert lights and no energy is granted during the
        // test.
        dueIn(kBonusFiveMinute.countdownKey, 3min);
        dueIn(kBonusDaily.countdownKey, 3min);
        openMenu();
        advance(1.2);
        const std::string moment = keys::countdown(b.countdownKey).get();
        claim(b);
        // Straight through the page too, twice, as a double tap would.
        BonusPage& page = *GameObject::find("PageCanvas/BonusStrip")->getComponent<BonusPage>();
        // The operation has to check the alert itself, since these calls do not pass through the
        // button. A claim let through would move the countdown a full period ahead.
        callOperation(page, b.claimOp, nlohmann::json::array());
        callOperation(page, b.claimOp, nlohmann::json::array());
        EXPECT_EQ(keys::countdown(b.countdownKey).get(), moment);
        EXPECT_EQ(keys::NoOfEnergies.get(), 4);
        EXPECT_EQ(alert(b), 0);
        EXPECT_FALSE(badgeShown(b));
        EXPECT_TRUE(std::regex_match(timeShown(b), std::regex(R"(0[23]:[0-5]\d)"))) << timeShown(b);
    }
}

TEST_F(BonusMenuTest, BonusMenuShowsBothButtonsWithTheirLabels) {
    const struct {
        // The moments sit off the edges of the label's forms: 4 min 30 s may already read 04:29
        // and still matches after the 2.2 s below, 5 h reads 4:59:59 within a moment, and 49 h
        // stays above two whole days.
        std::chrono::seconds dueIn;
        const char* shown;  // regular expression
    } rows[] = {{-30s, "CLAIM!"}, {4min + 30s, R"(04:[23]\d)"}, {5h, R"(4:59:[45]\d)"}, {2 * 24h + 1h, "2 Days"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        restartGame();
        dueIn(kBonusFiveMinute.countdownKey, row.dueIn);
        dueIn(kBonusDaily.countdownKey, row.dueIn);
        openMenu();
        for (const BonusOnMenu& b : {kBonusFiveMinute, kBonusDaily}) {
            SCOPED_TRACE(b.caption);
            EXPECT_EQ(part(b, "Face/Caption").getComponent<Text>()->text, b.caption);
            EXPECT_TRUE(std::regex_match(timeShown(b), std::regex(row.shown))) << "from the first frame: " << timeShown(b);
            EXPECT_EQ(part(b, "Face/TimeShadow").getComponent<Text>()->text, timeShown(b));
            // Asks whether a click would reach the button without making one, so a waiting bonus
            // stays unclaimed for the label check further down.
            const UiClickCheck check = UiSystem::get().checkClickable(*part(b, "Face").getComponent<Button>());
            EXPECT_TRUE(check.ok) << check.why;
        }
        advance(2.2);
        for (const BonusOnMenu& b : {kBonusFiveMinute, kBonusDaily})
            EXPECT_TRUE(std::regex_match(timeShown(b), std::regex(row.shown))) << timeShown(b);
    }
    // The other buttons of the menu still take their clicks.
    for (const char* path : {"PageCanvas/PlayBtn/Face", "PageCanvas/SettingsBtn/Face", "PageCanvas/StoreBtn/Face",
                             "PageCanvas/MoreGamesBtn/Face", "PageCanvas/AchievementsBtn/Face",
                             "PageCanvas/LeaderboardBtn/Face"}) {
        advance(2.0);  // the entry is over
        const UiClickCheck check = UiSystem::get().checkClickable(*GameObject::find(path)->getComponent<Button>());
        EXPECT_TRUE(check.ok) << path << ": " << check.why;
    }
}

TEST_F(BonusMenuTest, BonusAlertWithoutAKeyNamesItInTheLogAndCannotBeClaimed) {
    openMenu();
    GameObject& button = part(kBonusFiveMinute, "");
    // Cleared after the menu has started and before the countdown is overdue, so the alert meets
    // the empty key when the bonus runs out.
    button.getComponent<BonusAlertManager>()->prefToSave.clear();
    dueIn(kBonusFiveMinute.countdownKey, -1min);
    advance(2.2);
    EXPECT_TRUE(badgeShown(kBonusFiveMinute)) << "the badge still tells the player";
    EXPECT_EQ(logCount("names no key"), 1);
    // Read after the refreshes, so only the claim could change it. The lit badge alone must not be
    // enough for a claim.
    const std::string moment = keys::countdown(kBonusFiveMinute.countdownKey).get();
    claim(kBonusFiveMinute);
    EXPECT_EQ(keys::countdown(kBonusFiveMinute.countdownKey).get(), moment);
}

}  // namespace
}  // namespace vt::test
