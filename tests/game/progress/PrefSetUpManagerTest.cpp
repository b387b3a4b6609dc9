/*
 * Checks the one-time arming of the stored countdowns. The first run writes a due time under each
 * listed key and sets FirstTimes; a run that finds FirstTimes set must leave the whole store
 * alone. The last test puts a reader in the same scene, since other components look for these keys
 * in their own start.
 */
#include "game/progress/PrefSetUpManager.h"

#include "game/progress/DateTimeText.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

using namespace std::chrono;

const std::vector<std::string> kDueAtOnce = {
    "CurrentLive",      "FreeLootNextTime", "DailyLootNextTime", "TrainingNextTime",
    "FreePowerNextTime", "FreeCoinsNextTime", "FreeGemsNextTime", "DailyChallengeNextTime",
};
// Hours from the first run to the due time: 0 is due at once, 72 after three days.
const std::vector<std::pair<std::string, int>> kBonusHours = {
    {"Bonus5Minute", 0}, {"Bonus1NextTime", 0}, {"Bonus2NextTime", 24}, {"Bonus3NextTime", 48}, {"Bonus4NextTime", 72},
};

class PrefSetUpManagerTest : public GameTest {};

TEST_F(PrefSetUpManagerTest, TheFirstRunArmsEveryCountdown) {
    // The texts carry whole seconds.
    const auto before = time_point_cast<seconds>(system_clock::now());
    make("PrefSetUp").addComponent<PrefSetUpManager>();
    frames(1);
    const auto after = system_clock::now();

    EXPECT_EQ(Prefs::getInt("FirstTimes"), 1);
    auto expectBetween = [](const std::string& key, DateTime low, DateTime high) {
        SCOPED_TRACE(key + " = '" + Prefs::getString(key) + "'");
        const auto due = parseDateTime(Prefs::getString(key));
        ASSERT_TRUE(due.has_value());
        // The text drops the fraction: a time written at 10:00:00.7 reads back as 10:00:00, which
        // an uncut lower bound would reject.
        EXPECT_GE(*due, low);
        EXPECT_LE(*due, high);
    };
    for (const auto& key : kDueAtOnce) expectBetween(key, before, after);
    for (const auto& [key, hours] : kBonusHours) expectBetween(key, before + std::chrono::hours(hours), after + std::chrono::hours(hours));
}

TEST_F(PrefSetUpManagerTest, AfterTheFirstRunNothingChanges) {
    Prefs::setInt("FirstTimes", 1);
    // One of the keys a first run writes, so a second arming would change it; comparing the full
    // dump also catches added keys.
    Prefs::setString("FreeLootNextTime", "07/01/2031 08:30:00");
    const auto stored = Prefs::store().dump();

    make("PrefSetUp").addComponent<PrefSetUpManager>();
    frames(1);

    EXPECT_EQ(Prefs::store().dump(), stored);
}

TEST_F(PrefSetUpManagerTest, CountdownsOfTheSameSceneFindTheirKeysWhenTheyStart) {
    // A stand-in countdown reads its key in start, as the real ones do.
    struct Reader : Behaviour {
        bool found = false;
        void start() override { found = Prefs::hasKey("FreeCoinsNextTime"); }
    };
    GameObject& scene = make("Scene");
    // Inactive until both are in place. The reader is added ahead of the manager, so keys written
    // only in the manager's start could come too late for it.
    scene.setActive(false);
    auto& reader = make("Countdown", &scene).addComponent<Reader>();
    make("PrefSetUp", &scene).addComponent<PrefSetUpManager>();
    scene.setActive(true);
    frames(1);

    EXPECT_TRUE(reader.found);
}

}  // namespace
}  // namespace vt::test
