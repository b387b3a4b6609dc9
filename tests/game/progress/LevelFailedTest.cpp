// The failure page as the game ships it: the encouragement texts, the
// buttons moving in, where continue leads (the upgrade hint rule), the fail
// count across scenes, and the delayed way home.

#include <algorithm>
#include <set>

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelFailed.h"
#include "game/progress/pages/LevelSelection.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Compared character for character, including the space before the line break.
const std::string kShareHint = "Share and unlock the weapon \nto clear the level.";
// Any of these may come up when the upgrade hint is shown, so tests check membership rather than
// one fixed text.
const std::set<std::string> kUpgradeHints = {
    "You need to upgrade your \ngun for accurate shots.",
    "Upgrade your gun for higher \ndamage and accuracy.",
    "Upgrade your gun \nto complete the level.",
    "It's very difficult to clear the level \nuntil the gun upgrade.",
    "Upgrade your gun \nto clear the level faster.",
};

class LevelFailedPageTest : public GameTest {
protected:
    LevelFailedPageTest() { make("AdManager").addComponent<AdManager>(); }

    // Opens the shipped page after a loss in `level`.
    LevelFailed& openPage(int level = 1) {
        // The page reports the selected level as it starts, so the level must be set before the
        // load.
        LevelSelection::selectedLevel = level;
        EXPECT_TRUE(engine_->loadSceneNow("LevelFailed"));
        frames(1);
        GameObject* canvas = detail::findLive("PageCanvas", false);
        EXPECT_NE(canvas, nullptr);
        // The page component sits on the canvas object itself.
        return *canvas->getComponent<LevelFailed>();
    }
    // Paths are relative to PageCanvas. The lookup has to find switched-off objects too, since
    // hintShown() reads two groups of which one is normally off.
    static GameObject& object(const std::string& path) {
        GameObject* g = detail::findLive("PageCanvas/" + path, false);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    static bool hintShown() {
        // Both switches count: the hint must be on and the normal buttons off, so showing one over
        // the other is not enough.
        return object("UpgradeHelpObjects").activeSelf() && !object("LfObjects").activeSelf();
    }
    static void own(const std::set<int>& guns) {
        // Writes all five keys, so a gun missing from the set is locked rather than left as an
        // earlier case had it.
        for (int gun = 1; gun <= 5; ++gun) keys::gunUnlocked(gun).set(guns.contains(gun) ? "unlocked" : "locked");
    }
    // The pages reported to the scheduler since the engine started.
    std::vector<std::pair<int, int>> reports() const {
        std::vector<std::pair<int, int>> out;
        for (const Event& e : events("ads.runActions")) out.emplace_back(e.data["page"].get<int>(), e.data["level"].get<int>());
        return out;
    }
    bool reported(int page, int level) const {
        // Tells only that the pair occurs somewhere; tests that care about order or number compare
        // reports() itself.
        const auto all = reports();
        return std::find(all.begin(), all.end(), std::make_pair(page, level)) != all.end();
    }
    // Runs until the active scene is another one; returns it.
    std::string nextScene(int limit = 60) {
        const std::string before = SceneManager::activeSceneName();
        // Gives up after `limit` frames and returns the unchanged name, so that the caller's check
        // fails.
        for (int i = 0; i < limit && SceneManager::activeSceneName() == before; ++i) frames(1);
        return SceneManager::activeSceneName();
    }
};

TEST_F(LevelFailedPageTest, LevelFailedHintRuleDecidesWhereContinueLeads) {
    enum class Then { Selection, ShareHint, UpgradeHint };
    struct Case {
        const char* what;
        int failuresBefore;  // in this run, before this one
        std::set<int> owned;
        int level;
        Then then;
    };
    // Together the cases pin down the rule. A first failure leads on. From the second, a missing
    // gun 1 gives the share hint in any level; with gun 1 owned, a missing gun 4 gives the upgrade
    // hint from level 4, while level 3 still leads on. Owning guns 1 to 5 leads on even after
    // seven failures.
    const std::vector<Case> cases = {
        {"first failure of the run", 0, {}, 7, Then::Selection},
        {"first failure, early guns owned", 0, {1}, 9, Then::Selection},
        {"second failure, gun 1 not owned, level 1", 1, {}, 1, Then::ShareHint},
        {"second failure, gun 1 not owned, level 12", 1, {2, 3, 4, 5}, 12, Then::ShareHint},
        {"second failure in level 3, gun 1 owned, gun 4 not", 1, {1, 2, 3, 5}, 3, Then::Selection},
        {"second failure in level 4, gun 1 owned, gun 4 not", 1, {1, 2, 3, 5}, 4, Then::UpgradeHint},
        {"fifth failure in level 15, only gun 1 owned", 4, {1}, 15, Then::UpgradeHint},
        {"guns 1 to 5 owned", 6, {1, 2, 3, 4, 5}, 15, Then::Selection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::use(nullptr);
        restart();
        // Made again after the restart, because this test reads the page reports.
        make("AdManager").addComponent<AdManager>();
        own(c.owned);
        // Set before the page opens, since opening adds this failure: 1 here makes it the second.
        LevelFailed::failCount = c.failuresBefore;
        LevelFailed& page = openPage(c.level);
        EXPECT_EQ(LevelFailed::failCount, c.failuresBefore + 1);
        page.OnNext();
        if (c.then == Then::Selection) {
            EXPECT_FALSE(hintShown());
            EXPECT_EQ(nextScene(), "LevelSelection");
            EXPECT_TRUE(reported(5, c.level)) << "LF with the selected level";
            continue;
        }
        EXPECT_TRUE(hintShown());
        // Showing the hint sets the count back to 0, and that is what lets the second press below
        // go on to the level selection instead of showing the hint again.
        EXPECT_EQ(LevelFailed::failCount, 0);
        const std::string hint = page.upgradeTxt->text;
        if (c.then == Then::ShareHint) EXPECT_EQ(hint, kShareHint);
        else EXPECT_TRUE(kUpgradeHints.contains(hint)) << hint;
        frames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), "LevelFailed") << "the hint stays";
        page.OnNext();  // pressed again, with the count now 0
        EXPECT_EQ(nextScene(), "LevelSelection");
    }
}

TEST_F(LevelFailedPageTest, LevelFailedOnlyTheGunUnlockedKeysCountAsOwned) {
    // "UnlockedGuns" is the gun shop's other record; it does not count here.
    keys::UnlockedGuns.set("11111111");
    // None of these equals "unlocked" exactly, so a different case or another kind of yes still
    // means that gun 1 is not owned.
    for (const std::string gun1 : {"", "Unlocked", "true", "1"}) {
        SCOPED_TRACE(gun1);
        // Needed in every round, because the hint shown in the round before has set the count back
        // to 0.
        LevelFailed::failCount = 1;
        keys::gunUnlocked(1).set(gun1);
        LevelFailed& page = openPage(10);
        page.OnNext();
        EXPECT_TRUE(hintShown());
        EXPECT_EQ(page.upgradeTxt->text, kShareHint);
    }
    // With gun 1 owned, guns 2 to 5 only through "UnlockedGuns": still the upgrade hint.
    keys::gunUnlocked(1).set("unlocked");
    LevelFailed::failCount = 1;
    LevelFailed& page = openPage(10);
    page.OnNext();
    EXPECT_TRUE(hintShown());
    EXPECT_TRUE(kUpgradeHints.contains(page.upgradeTxt->text)) << page.upgradeTxt->text;
}

TEST_F(LevelFailedPageTest, LevelFailedCountLastsAcrossScenes) {
    // No guns owned, so the second failure must bring the share hint whatever the level.
    own({});
    openPage(2).OnNext();  // first failure: straight to the level selection
    EXPECT_EQ(nextScene(), "LevelSelection");
    ASSERT_TRUE(engine_->loadSceneNow("Menu"));
    frames(2);
    // Opening makes the count 2 although the level selection and the menu came between and the
    // level differs: the count belongs to the run, not to a scene or level.
    LevelFailed& page = openPage(6);  // another level, later in the run
    EXPECT_EQ(LevelFailed::failCount, 2);
    page.OnNext();
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(page.upgradeTxt->text, kShareHint);
    EXPECT_EQ(LevelFailed::failCount, 0);
    page.LoadLoadedLevel();
    EXPECT_EQ(nextScene(), "LevelSelection");
    // The count goes from 0 to 1, which is again a first failure, so Next leads straight on.
    openPage(6).OnNext();  // the shown hint started the count again
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(LevelFailed::failCount, 1);
}

TEST_F(LevelFailedPageTest, LevelFailedTextsAreOneOfTheFourSets) {
    struct Texts {
        std::string main, line1, line2, line3;
        // The defaulted comparison orders by all four texts, which std::set needs, and also
        // provides the == used below.
        auto operator<=>(const Texts&) const = default;
    };
    const std::string failing = "Failing is simply the opportunity!\nto begin again.";
    // What the layout holds ("Battle Lost!" and empty second lines) stays where a set names nothing.
    const std::set<Texts> sets = {
        {"Battle Lost!", "", failing, ""},
        {"Battle Lost!", "\nNever Give Up, Try Again!", "", ""},
        {"Battle Lost!", "", "", "Never Give Up, Try Again!"},
        {"Battle Lost! ", "", failing, ""},
    };
    std::set<Texts> seen;
    auto shown = [](const LevelFailed& page) {
        return Texts{page.levelFailedTxt->text, page.levelFailedTxt1->text, page.levelFailedTxt2->text,
                     page.levelFailedTxt3->text};
    };
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        restart({.seed = seed});
        const Texts first = shown(openPage());
        EXPECT_TRUE(sets.contains(first));
        seen.insert(first);
        // The same seed must draw the same set again; the first page is gone by now, so its texts
        // were copied into `first`.
        restart({.seed = seed});
        EXPECT_TRUE(shown(openPage()) == first) << "a seeded run repeats";
    }
    // Two of the sets differ only in the space after "Battle Lost!", so trimming the texts would
    // merge them and make this fail.
    EXPECT_EQ(seen, sets) << "every set comes up";
}

TEST_F(LevelFailedPageTest, LevelFailedStartReportsThePageAndTheButtonsRiseIntoPlace) {
    openPage(8);
    // Exactly one report after opening: page 11 with the level. Page 5 follows only when the page
    // is left.
    EXPECT_EQ(reports(), (std::vector<std::pair<int, int>>{{11, 8}}));
    for (const char* button : {"LfObjects/HomeBtn", "LfObjects/RetryBtn", "LfObjects/MoreGamesBtn"})
        EXPECT_NEAR(object(button).transform().localPosition().y, -70.f, 0.5f) << button;
    advance(0.5);
    // Halfway through, Home must be higher than More Games, which shows the staggered start; by
    // 1.1 s all three have arrived at 0.
    const float home = object("LfObjects/HomeBtn").transform().localPosition().y;
    const float moreGames = object("LfObjects/MoreGamesBtn").transform().localPosition().y;
    EXPECT_GT(home, moreGames) << "the later ones start later";
    advance(0.6);
    for (const char* button : {"LfObjects/HomeBtn", "LfObjects/RetryBtn", "LfObjects/MoreGamesBtn"})
        EXPECT_NEAR(object(button).transform().localPosition().y, 0.f, 0.01f) << button;
}

TEST_F(LevelFailedPageTest, LevelFailedHintSlidesInFromAbove) {
    own({});
    // Makes the coming failure the second one, so that Next shows the hint.
    LevelFailed::failCount = 1;
    openPage(5).OnNext();
    ASSERT_TRUE(hintShown());
    EXPECT_NEAR(object("UpgradeHelpObjects").transform().localPosition().y, 500.f, 0.5f);
    advance(0.9);
    EXPECT_NEAR(object("UpgradeHelpObjects").transform().localPosition().y, 0.f, 0.01f);
}

TEST_F(LevelFailedPageTest, LevelFailedHomeOpensTheMenuThreeTenthsLater) {
    LevelFailed& page = openPage(4);
    page.LoadHome();
    // Just short of the 0.3 s wait, so the page must still be there.
    advance(0.25);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelFailed");
    EXPECT_EQ(nextScene(), "Menu");
    EXPECT_TRUE(reported(5, 4));
}

TEST_F(LevelFailedPageTest, LevelFailedHomeIsDroppedWhenThePageIsGoneFirst) {
    LevelFailed& page = openPage(4);
    page.LoadHome();
    page.LoadLoadedLevel();  // the other way out, before the 0.3 s are over
    EXPECT_EQ(nextScene(), "LevelSelection");
    advance(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSelection");
    // A Home call that outlived the page would add a fourth report, even if the scene stayed the
    // same.
    EXPECT_EQ(reports().size(), 3u) << "the failure page, leaving it, and the level selection; no second LF";
}

TEST_F(LevelFailedPageTest, LevelFailedOtherButtonsOpenTheGunShopAndTheMakersApps) {
    LevelFailed& page = openPage(4);
    page.MoreGames();
    const auto opened = events("url.open");
    // Exactly one link for one press; the prefix check below then shows that it goes to the store
    // app.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].data["url"].get<std::string>().rfind("market://", 0), 0u);
    page.LoadGunSelection();
    frames(1);
    // Passes either when the gun shop opens or when the engine logs once that it cannot load that
    // scene, so the test also holds where the scene is not available.
    EXPECT_TRUE(SceneManager::activeSceneName() == "GunSelection" || logCount("cannot load scene 'GunSelection'") == 1);
}

}  // namespace
}  // namespace vt::test
