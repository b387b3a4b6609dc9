/*
 * Pins the stored form of the preference keys: the text of composed names, what an absent key
 * reads as, and how flags are saved. Several tests write through a typed key and read through
 * Prefs by the literal name, or the other way round, because both must meet in the same store
 * entry. A changed name would pass unnoticed through the typed keys alone, yet lose the values
 * already stored.
 */
#include "game/progress/PrefKeys.h"

#include "support/GameTest.h"

namespace vt::test {
namespace {

class PrefKeysTest : public GameTest {};

TEST_F(PrefKeysTest, CompositeKeysSpellTheirNumberOrPageIntoTheName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {keys::levelStars(7).name, "level7stars"},
        {keys::levelStars(20).name, "level20stars"},
        {keys::gunUnlocked(0).name, "gunUnlocked0"},
        {keys::gunUnlocked(8).name, "gunUnlocked8"},
        {keys::levelStartEvent(4).name, "4_Start"},
        {keys::levelCompleteEvent(9).name, "9_Complete"},
        {keys::levelFailEvent(1).name, "1_Fail"},
        {keys::admobNormal("LvlSelection").name, "Admob_Normal_LvlSelection"},
        {keys::fbNormal("Menu").name, "FB_Normal_Menu"},
        {keys::analyticsLevelStart(12).name, "Level12"},
        {keys::analyticsLevelComplete(12).name, "LC12"},
    };
    for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
}

TEST_F(PrefKeysTest, AFreshInstallReadsTheCatalogueDefaults) {
    EXPECT_EQ(keys::totalMoney.get(), 0);
    EXPECT_EQ(keys::unlockLevels.get(), 0);
    EXPECT_EQ(keys::UnlockedGuns.get(), "10000000") << "only gun 0 owned";
    EXPECT_EQ(keys::gunUnlocked(3).get(), "");
    EXPECT_EQ(keys::LastShownMGIndex.get(), -1);
    EXPECT_EQ(keys::sensitivity.get(), 0.f) << "0 means never set";
    EXPECT_EQ(keys::soundKey.get(), 0) << "sound on";
    EXPECT_FALSE(keys::IsRated.get());
    EXPECT_FALSE(keys::MenuEvent.exists());
    // Checked after the reads above, so a get that wrote its default back would show here.
    EXPECT_TRUE(Prefs::store().dump().empty()) << "reading creates nothing";
}

TEST_F(PrefKeysTest, WritesAreReadBackUnderTheKeyText) {
    keys::totalMoney.set(1500);
    keys::levelStars(7).set(3);
    keys::CurrentPosition.set(-0.25f);
    keys::UnlockedGuns.set("11000000");

    EXPECT_EQ(Prefs::getInt("totalMoney"), 1500);
    EXPECT_EQ(Prefs::getInt("level7stars"), 3);
    // -0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(Prefs::getFloat("CurrentPosition"), -0.25f);
    EXPECT_EQ(Prefs::getString("UnlockedGuns"), "11000000");
}

TEST_F(PrefKeysTest, OnlyTheTextTrueIsATrueTextFlag) {
    struct Case {
        const char* stored;  // nullptr: absent
        bool reads;
    };
    const std::vector<Case> cases = {
        {nullptr, false}, {"true", true}, {"false", false}, {"True", false}, {"TRUE", false}, {"1", false}, {"", false},
        {"true ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Emptied for each case, so the absent case does not meet the text of an earlier one.
        Prefs::deleteAll();
        if (c.stored) Prefs::setString("IsRated", c.stored);
        EXPECT_EQ(keys::IsRated.get(), c.reads);
        // Presence and value are separate: "1" exists but reads false.
        EXPECT_EQ(keys::IsRated.exists(), c.stored != nullptr);
    }
    Prefs::deleteAll();
    Prefs::setInt("IsRated", 1);
    EXPECT_FALSE(keys::IsRated.get()) << "an integer is not the text \"true\"";

    keys::IsRated.set(true);
    EXPECT_EQ(Prefs::getString("IsRated"), "true");
    // Clearing a flag stores the text "false" and does not remove the key, so exists alone cannot
    // tell the two values apart.
    keys::IsRated.set(false);
    EXPECT_EQ(Prefs::getString("IsRated"), "false");
}

TEST_F(PrefKeysTest, APresenceKeyExistsOnceMarked) {
    const auto first = keys::levelStartEvent(3);
    EXPECT_FALSE(first.exists());
    first.mark();
    EXPECT_TRUE(first.exists());
    EXPECT_TRUE(Prefs::hasKey("3_Start"));
    EXPECT_FALSE(keys::levelStartEvent(4).exists());
}

}  // namespace
}  // namespace vt::test
