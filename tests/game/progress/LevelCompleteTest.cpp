// The completion page as its scene ships: the payment, stars and texts over
// levels and results, Next and Home, the star reveal, the entrance, and
// callbacks that come back after the page is gone.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/completion/LevelComplete.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Timer.h"
#include "game/shell/Loading.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"
#include "promo/SchedulerPopUps.h"
#include "support/AppFixture.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Lets a test hold the upgrade offer open, as its pop-up would.
class LevelCompleteUpgradeOffer : public Behaviour, public UpgradeOfferPopUp {
public:
    // The answer is true for whatever argument comes in, so a test chooses the levels that get an
    // offer through the scheduler's Watchvideoupgradelevelcomplete list. The offer then counts as
    // open until the test calls UpgradeUnlockPopupCheckDone().
    bool Open(int) override { return true; }
};

// What the finished level leaves behind for the page.
struct LevelCompleteRun {
    // Tests fill these fields by position: {7, 12, 10, 2700, 4, 59} is level 7, 12 kills, 10 head
    // shots, 2700 kill coins and a time of 4:59. Reordering the fields would change the meaning of
    // every such list while it still compiles.
    int level = 1;
    int kills = 0;
    int headShots = 0;
    // Paid on top of the level's own reward: level 5 with 1350 here pays 4000 + 1350 = 5350.
    int killCoins = 0;
    float minutes = 0;
    float seconds = 0;
};

class LevelCompleteTest : public GameTest {
protected:
    // scheduler_ is bound before the body runs because the offer is made as a child of its object.
    // Tests go on using the reference after scene loads, so that object has to outlive them.
    LevelCompleteTest() : scheduler_(make("AdManager").addComponent<AdManager>()) {
        make("UpgradeOffer", &scheduler_.gameObject()).addComponent<LevelCompleteUpgradeOffer>();
    }

    // Opens the shipped page after `run`, as the won level would.
    LevelComplete& open(const LevelCompleteRun& run) {
        // The page takes its run from these statics while it starts, so all of them must be set
        // before the scene loads.
        LevelSelection::selectedLevel = run.level;
        GameManager::enemiesKilled = run.kills;
        GameManager::headShot = run.headShots;
        GameManager::levelReward = run.killCoins;
        Timer::Minutes = run.minutes;
        Timer::Seconds = run.seconds;
        // Marked before the load, so the report the page makes while starting is counted, while
        // events from a page opened earlier in the same test are not.
        eventMark_ = EventLog::lastSeq();
        EXPECT_TRUE(engine_->loadSceneNow("LevelCompleted"));
        frames(1);  // the page starts
        LevelComplete* page = LevelComplete::_instance.get();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A missing object or Text gives a string naming the path instead of a crash, so a wrong path
    // is readable in the failed comparison.
    std::string text(const std::string& path) {
        GameObject* found = GameObject::find(path);
        Text* t = found ? found->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Page reports of one page type since the page was opened, as levels.
    std::vector<int> reports(AdManager::PageType page) const {
        // Returns a list rather than a flag so that a test can demand exactly one report: {5}
        // fails both when the page reports nothing and when it reports level 5 twice.
        std::vector<int> levels;
        for (const Event& e : EventLog::since(eventMark_))
            if (e.kind == "ads.runActions" && e.data["page"] == static_cast<int>(page)) levels.push_back(e.data["level"]);
        return levels;
    }
    // Runs frames until the active scene changes; returns the new one.
    std::string nextScene(int limit = 120) {
        // If no change comes within `limit` frames, the old name is returned, so a stuck page
        // fails the caller's comparison instead of hanging the test. It stops at the first change,
        // which lets a test catch a scene that is only passed through, such as Loading.
        const std::string before = SceneManager::activeSceneName();
        for (int i = 0; i < limit && SceneManager::activeSceneName() == before; ++i) frames(1);
        return SceneManager::activeSceneName();
    }
    // activeSelf() reads the star's own switch, not that of its parents; an empty reference counts
    // as not shown.
    int starsShown(const LevelComplete& page) const {
        int n = 0;
        for (const Ref<GameObject>& star : page.stars) n += star && star->activeSelf() ? 1 : 0;
        return n;
    }
    size_t starSounds() const {
        size_t n = 0;
        for (const Event& e : EventLog::since(eventMark_)) n += e.kind == "audio.play" && e.data["clip"] == "star" ? 1 : 0;
        return n;
    }

    AdManager& scheduler_;
    // Moved forward by each open(); reports() and starSounds() look only at events after it.
    uint64_t eventMark_ = 0;
};

TEST_F(LevelCompleteTest, StarsRewardAndTextsOverLevelsAndResults) {
    struct Case {
        LevelCompleteRun run;
        int stars;
        int reward;  // the level's own, without the kill coins
        const char* time;
    } cases[] = {
        // Level 1: the second star is for 5 kills, the third for a finish within 1 minute.
        {{1, 4, 0, 400, 1, 59}, 2, 0, "1:59"},
        {{1, 5, 0, 500, 1, 59}, 3, 0, "1:59"},
        {{1, 5, 3, 950, 2, 0}, 2, 0, "2:00"},
        {{2, 3, 1, 450, 0, 7}, 3, 1000, "0:07"},
        {{2, 3, 0, 300, 2, 45}, 2, 1000, "2:45"},
        {{4, 6, 4, 1200, 3, 0}, 2, 3000, "3:00"},
        {{4, 6, 3, 1050, 2, 59}, 2, 3000, "2:59"},
        // Level 7: 10 head shots; within 4 whole minutes.
        {{7, 12, 10, 2700, 4, 59}, 3, 4800, "4:59"},
        {{7, 12, 10, 2700, 5, 0}, 2, 4800, "5:00"},
        {{7, 12, 9, 2550, 4, 59}, 2, 4800, "4:59"},
        {{9, 10, 10, 2500, 3, 0}, 3, 5500, "3:00"},
        {{20, 15, 2, 1800, 12, 30}, 1, 9500, "12:30"},
        // Outside 1 to 20: no stars; 21 still has a reward, 0 none.
        {{21, 8, 8, 2000, 1, 0}, 0, 10000, "1:00"},
        {{0, 8, 8, 2000, 1, 0}, 0, 0, "1:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.run.level) + " at " + c.time);
        // The page adds to the stored balance, so each case starts again from 700. Level 2 with
        // 450 kill coins must end at 700 + 1000 + 450 = 2150.
        keys::totalMoney.set(700);
        // The page keeps the best stored result, so without this reset the 3 stars of the second
        // level 1 case would hide the 2 of the third.
        keys::levelStars(c.run.level).set(0);
        const LevelComplete& page = open(c.run);
        EXPECT_TRUE(page.isLevelCompleted);
        EXPECT_EQ(page.starsAchieved, c.stars);
        EXPECT_EQ(page.rewardForLevel, c.reward);
        EXPECT_EQ(keys::levelStars(c.run.level).get(), c.stars);
        EXPECT_EQ(keys::totalMoney.get(), 700 + c.reward + c.run.killCoins);
        EXPECT_EQ(text("PageCanvas/Balance/Amount"), std::to_string(700 + c.reward + c.run.killCoins));
        // The reward row shows both parts together: level 4 with 1200 kill coins shows 4200,
        // though rewardForLevel stays 3000.
        EXPECT_EQ(text("PageCanvas/Frame/Rows/Reward/Value"), std::to_string(c.reward + c.run.killCoins));
        EXPECT_EQ(text("PageCanvas/Frame/Rows/Kills/Value"), std::to_string(c.run.kills));
        EXPECT_EQ(text("PageCanvas/Frame/Rows/HeadShots/Value"), std::to_string(c.run.headShots));
        EXPECT_EQ(text("PageCanvas/Frame/Rows/Time/Value"), c.time);
        EXPECT_EQ(text("PageCanvas/Frame/LevelText"), "LEVEL " + std::to_string(c.run.level) + " COMPLETE");
        EXPECT_EQ(starsShown(page), 0) << "hidden until the reveal";
        // Opening the page reports LCPage once; LC belongs to leaving it and must not appear yet.
        EXPECT_EQ(reports(AdManager::PageType::LCPage), std::vector<int>{c.run.level});
        EXPECT_TRUE(reports(AdManager::PageType::LC).empty());
    }
}

TEST_F(LevelCompleteTest, TheRewardIsPaidOnceHomeAndNextPayNothingMore) {
    // With the tutorial marked as played, Next leads to the level selection instead of the second
    // tutorial.
    keys::playedTutorial.set(1);
    for (const char* leave : {"LoadHome", "OnNext"}) {
        SCOPED_TRACE(leave);
        keys::totalMoney.set(100);
        LevelComplete& page = open({5, 9, 3, 1350, 2, 10});
        EXPECT_EQ(keys::totalMoney.get(), 100 + 4000 + 1350);
        // Calling the operation by its name lets one loop body cover both ways out.
        callOperation(page, leave, nlohmann::json::array());
        const std::string next = nextScene();
        EXPECT_EQ(next, std::string(leave) == "LoadHome" ? "Menu" : "LevelSelection");
        // Time for a second payment or report to turn up after the scene has changed, before both
        // are checked again.
        advance(1);
        EXPECT_EQ(keys::totalMoney.get(), 100 + 4000 + 1350);
        EXPECT_EQ(reports(AdManager::PageType::LC), std::vector<int>{5});
    }
}

TEST_F(LevelCompleteTest, AReplayWithFewerStarsKeepsTheBestAndStillPays) {
    keys::levelStars(7).set(3);
    keys::totalMoney.set(0);
    const LevelComplete& page = open({7, 4, 0, 400, 6, 0});
    // One star only: no head shots against the 10 needed, and 6:00 is past the 4 whole minutes.
    // The reward below is still the full 4800, as it does not depend on the stars.
    EXPECT_EQ(page.starsAchieved, 1);
    EXPECT_EQ(keys::levelStars(7).get(), 3);
    EXPECT_EQ(keys::totalMoney.get(), 4800 + 400);

    // Now the stored value lies below the coming result, so keeping the best means writing 3 over
    // 1.
    keys::levelStars(7).set(1);
    open({7, 12, 10, 2700, 4, 59});
    EXPECT_EQ(keys::levelStars(7).get(), 3) << "a better run raises it";
}

TEST_F(LevelCompleteTest, CoinsSaturateAtTheLargestBalance) {
    // Only 500 coins fit, but level 2 pays 1000 + 1750 = 2750. A plain int sum would overflow, so
    // the balance has to stop at INT_MAX, and the text must show the same number.
    keys::totalMoney.set(INT_MAX - 500);
    open({2, 10, 5, 1750, 1, 0});
    EXPECT_EQ(keys::totalMoney.get(), INT_MAX);
    EXPECT_EQ(text("PageCanvas/Balance/Amount"), std::to_string(INT_MAX));
}

TEST_F(LevelCompleteTest, NextBeforeTheTutorialsGoesThroughLoadingToTheSecondTutorialAndReportsNothing) {
    keys::playedTutorial.set(0);
    LevelComplete& page = open({3, 6, 2, 900, 2, 0});
    // Emptied so that the name checked below can only come from this press, not from an earlier
    // hand-over.
    Loading::nextlevel.clear();
    page.OnNext();
    EXPECT_EQ(nextScene(), "Loading");
    EXPECT_EQ(Loading::nextlevel, "TutorialHelp2");
    EXPECT_TRUE(reports(AdManager::PageType::LC).empty());
}

TEST_F(LevelCompleteTest, NextAfterTheTutorialsOpensTheLevelSelectionAndAfterTheLastLevelTheMenu) {
    keys::playedTutorial.set(1);
    struct Case {
        int level;
        const char* scene;
        const char* handOff;  // through the loading scene when set
    } cases[] = {{3, "LevelSelection", ""}, {19, "LevelSelection", ""}, {20, "Loading", "Menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelComplete& page = open({c.level, 6, 2, 900, 2, 0});
        // Emptied for each case: an empty name afterwards shows that the level selection was
        // opened directly, and "Menu" that level 20 went through Loading.
        Loading::nextlevel.clear();
        page.OnNext();
        advance(0.05);
        EXPECT_EQ(SceneManager::activeSceneName(), "LevelCompleted") << "Next waits 0.1 s";
        EXPECT_EQ(nextScene(), c.scene);
        EXPECT_EQ(Loading::nextlevel, c.handOff);
        EXPECT_EQ(reports(AdManager::PageType::LC), std::vector<int>{c.level});
    }
}

TEST_F(LevelCompleteTest, NextWaitsForTheUpgradeOfferAndALateCallbackDoesNothing) {
    keys::playedTutorial.set(1);
    scheduler_.Watchvideoupgradelevelcomplete = {4};  // the offer opens after level 4
    LevelComplete& page = open({4, 6, 2, 900, 2, 0});
    page.OnNext();
    // Well past the 0.1 s that Next waits, so only the open offer can be holding the page here.
    advance(0.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelCompleted") << "the offer is open";
    EXPECT_TRUE(reports(AdManager::PageType::LC).empty());

    // The player goes home some other way while the offer is still open.
    SceneManager::loadScene("Menu");
    frames(2);
    ASSERT_EQ(SceneManager::activeSceneName(), "Menu");
    // The instance reference must read as empty once the page is destroyed; the scheduler lives on
    // and may still call back for it.
    EXPECT_FALSE(LevelComplete::_instance);
    scheduler_.UpgradeUnlockPopupCheckDone();  // the offer closes now
    frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    // Checked besides the active scene, because a load that is only queued would not show there
    // yet.
    EXPECT_FALSE(SceneManager::pendingScene());
    EXPECT_TRUE(reports(AdManager::PageType::LC).empty());

    // Open again, the offer's callback leads on as it should.
    LevelComplete& again = open({4, 6, 2, 900, 2, 0});
    again.OnNext();
    // Lets Next's 0.1 s pass first, so that the offer is open when the next line closes it.
    advance(0.2);
    scheduler_.UpgradeUnlockPopupCheckDone();
    EXPECT_EQ(nextScene(), "LevelSelection");
    EXPECT_EQ(reports(AdManager::PageType::LC), std::vector<int>{4});
}

TEST_F(LevelCompleteTest, DelayedButtonCallsDieWithThePage) {
    keys::playedTutorial.set(1);
    for (const char* press : {"OnNext", "LoadHome"}) {
        SCOPED_TRACE(press);
        LevelComplete& page = open({6, 6, 2, 900, 2, 0});
        callOperation(page, press, nlohmann::json::array());
        SceneManager::loadScene("Loading");  // gone before its 0.1 s are up
        // Neither button leads to this scene. Ending up there shows that the late call neither
        // loaded its own target nor replaced the one Loading was given.
        Loading::nextlevel = "LevelFailed";
        advance(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "LevelFailed");
        EXPECT_TRUE(reports(AdManager::PageType::LC).empty());
    }
}

TEST_F(LevelCompleteTest, TheRevealShowsEachEarnedStarWithASound) {
    struct Case {
        LevelCompleteRun run;
        int stars;
    } cases[] = {{{1, 5, 0, 500, 1, 0}, 3}, {{1, 5, 0, 500, 2, 0}, 2}, {{1, 4, 0, 400, 2, 0}, 1}, {{21, 4, 0, 400, 2, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        const LevelComplete& page = open(c.run);
        ASSERT_EQ(page.starsAchieved, c.stars);
        struct Step {
            double at;  // seconds since the page opened
            int shown;
        };
        double now = 0;
        // The samples lie 0.05 s on either side of 1.0, 1.6 and 2.2 s, when the stars are due. The
        // last one, at 4 s, shows that nothing follows.
        for (const Step s : {Step{0.95, 0}, Step{1.05, 1}, Step{1.55, 1}, Step{1.65, 2}, Step{2.15, 2}, Step{2.25, 3}, Step{4, 3}}) {
            // advance() takes a duration, so the time already run is subtracted: from 1.05 to 1.55
            // it runs 0.5 s.
            advance(s.at - now);
            now = s.at;
            // Stars that were not earned keep their time but never show: with 2 stars, the steps
            // at 2.25 s and 4 s still expect 2.
            const int expected = std::min(s.shown, c.stars);
            EXPECT_EQ(starsShown(page), expected) << "at " << s.at << " s";
            EXPECT_EQ(starSounds(), static_cast<size_t>(expected)) << "at " << s.at << " s";
        }
        for (const Ref<GameObject>& star : page.stars)
            if (star->activeSelf()) {
                EXPECT_EQ(star->transform().localScale(), Vector3::one()) << "grown back to size";
            }
    }
}

TEST_F(LevelCompleteTest, TheButtonsMoveInAndTheShareButtonPulses) {
    const LevelComplete& page = open({2, 3, 1, 450, 1, 0});
    // One frame has already run in open(), so the frame has begun to shrink from 2.5 and the Home
    // button to rise from -70; hence the wider tolerances. The More Games button is still waiting
    // and gets a tight one.
    EXPECT_NEAR(page.frame->transform().localScale().x, 2.5f, 0.1f);
    EXPECT_NEAR(page.homeBtn->transform().localPosition().y, -70, 1);
    EXPECT_NEAR(page.mgBtn->transform().localPosition().y, -70, 0.01f) << "waits its 0.2 s where it starts";
    advance(1.2);
    EXPECT_EQ(page.frame->transform().localScale(), Vector3::one());
    for (const Ref<GameObject>& button : {page.homeBtn, page.nextBtn, page.mgBtn})
        EXPECT_NEAR(button->transform().localPosition().y, 0, 0.01f) << button->name;
    // Both start outside the expected range of 1.0 to 1.1, so the first sample replaces them.
    float largest = 0, smallest = 2;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        largest = std::max(largest, page.shareBtn->transform().localScale().x);
        smallest = std::min(smallest, page.shareBtn->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
}

// The shipped buttons, pressed through hit-testing as a finger would.
class LevelCompleteClickTest : public AppFixture {
protected:
    LevelCompleteClickTest() : AppFixture({.seed = 77}) { EXPECT_TRUE(app().openFirstScene()); }

    void openPage() {
        // The tutorial counts as played and level 3 is not the last, so Next must lead to the
        // level selection.
        ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
        ok({{"cmd", "statics.set"}, {"class", "LevelSelection"}, {"field", "selectedLevel"}, {"value", 3}});
        ok({{"cmd", "load"}, {"scene", "LevelCompleted"}});
        // A click lands on whatever is at the button's position, so the buttons must have finished
        // moving before the first press.
        ok({{"cmd", "advance"}, {"seconds", 1.5}});  // the buttons have moved in
    }
    std::string sceneAfter(double seconds) {
        ok({{"cmd", "advance"}, {"seconds", seconds}});
        return ok({{"cmd", "scene"}})["scene"];
    }
};

TEST_F(LevelCompleteClickTest, HomeAndNextLeaveMoreGamesOpensTheStorePage) {
    openPage();
    const uint64_t mark = EventLog::lastSeq();
    ok({{"cmd", "click"}, {"path", "PageCanvas/Buttons/MoreGamesBtn/Face"}});
    bool opened = false;
    // rfind with position 0 tests for a prefix. The kind is compared first, so the url is read
    // only from events that carry one.
    for (const Event& e : EventLog::since(mark))
        opened = opened || (e.kind == "url.open" && e.data["url"].get<std::string>().rfind("market://", 0) == 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(sceneAfter(0.5), "LevelCompleted") << "More Games leaves the page open";

    ok({{"cmd", "click"}, {"path", "PageCanvas/Buttons/HomeBtn/Face"}});
    EXPECT_EQ(sceneAfter(0.5), "Menu");

    // Home has left the page, so it is opened afresh for Next.
    openPage();
    ok({{"cmd", "click"}, {"path", "PageCanvas/Buttons/NextBtn/Face"}});
    EXPECT_EQ(sceneAfter(0.5), "LevelSelection");
}

}  // namespace
}  // namespace vt::test
