// The free gift: the countdown of the run, the completion page's pop-up
// 2.5 s after the page opens (or after the countdown runs out on it), one
// payment per gift, a page left before its pop-up, and one countdown however
// often the first scene opens.

#include <set>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/completion/FreeGiftTimer.h"
#include "game/progress/completion/GiftPage.h"
#include "game/progress/completion/LevelComplete.h"
#include "game/progress/pages/LevelSelection.h"
#include "platform/core/Random.h"
#include "platform/ui/Ui.h"
#include "game/shell/NavigateBack.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class FreeGiftTest : public GameTest {
protected:
    FreeGiftTest() {
        FreeGiftTimer::FreeGiftWon = false;
        LevelSelection::selectedLevel = 1;
    }
    ~FreeGiftTest() override { FreeGiftTimer::FreeGiftWon = false; }

    // A countdown of the run, short so that it runs out in a few seconds.
    FreeGiftTimer& countdown(float minutes, float seconds) {
        FreeGiftTimer& timer = make("FreeGiftTimer").addComponent<FreeGiftTimer>();
        timer.Minutes = minutes;
        timer.Seconds = seconds;
        frames(1);  // it starts ticking
        return timer;
    }
    void open(const char* scene) {
        ASSERT_TRUE(engine_->loadSceneNow(scene)) << scene;
        frames(1);
    }
    // The page's pop-up, found through the page: it rests switched off.
    GameObject* popup() const {
        return LevelComplete::_instance ? LevelComplete::_instance->freeGiftPopup.get() : nullptr;
    }
    bool popupShown() const {
        GameObject* p = popup();
        return p && p->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        GameObject* found = GameObject::find(path);
        Text* t = found ? found->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
};

TEST_F(FreeGiftTest, FreeGiftRunOutInALevelIsOfferedOnTheNextCompletionPage) {
    countdown(0, 5);
    open("Menu");
    advance(4.5);
    EXPECT_FALSE(FreeGiftTimer::FreeGiftWon);
    advance(1);
    EXPECT_TRUE(FreeGiftTimer::FreeGiftWon);

    open("LevelCompleted");
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popupShown());
    EXPECT_FLOAT_EQ(popup()->transform().localPosition().y, GiftPage::kHiddenY);
    advance(2.4);
    EXPECT_FALSE(popupShown());
    advance(0.2);
    ASSERT_TRUE(popupShown());
    advance(1);  // the 0.8 s slide is over
    EXPECT_NEAR(popup()->transform().localPosition().y, 0, 0.5);
    EXPECT_NE(popup()->getComponent<GiftPage>(), nullptr);
}

TEST_F(FreeGiftTest, FreeGiftRunOutOnTheCompletionPageIsOffered2Point5SecondsLater) {
    FreeGiftTimer& timer = countdown(0, 5);
    open("LevelCompleted");
    // The countdown shows on the page, and starts again at ten minutes.
    advance(2);
    EXPECT_EQ(text("PageCanvas/FreeGiftLine/Time"), "0:03");  // ticks at 1 s and 2 s
    advance(3);
    EXPECT_TRUE(FreeGiftTimer::FreeGiftWon);
    EXPECT_FLOAT_EQ(timer.Minutes, 10);
    EXPECT_FLOAT_EQ(timer.Seconds, 0);
    EXPECT_FALSE(popupShown());
    advance(2.4);
    EXPECT_FALSE(popupShown());
    advance(0.2);
    EXPECT_TRUE(popupShown());
}

TEST_F(FreeGiftTest, FreeGiftBackKeyClaimsTheWaitingGiftAndOnlyThenLeavesThePage) {
    make("NavigateBack").addComponent<NavigateBack>();
    countdown(0, 5);
    open("LevelCompleted");
    advance(7.6);
    ASSERT_TRUE(FreeGiftTimer::FreeGiftWon);
    ASSERT_TRUE(popupShown());
    const auto pressBack = [this] {
        Input::injectKey("back", true);
        frame();
        Input::injectKey("back", false);
        frame();
    };
    pressBack();
    EXPECT_FALSE(FreeGiftTimer::FreeGiftWon) << "the first press claims";
    const int paid = keys::totalMoney.get();
    EXPECT_GE(paid, 50);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelCompleted");
    advance(1);
    pressBack();
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSelection") << "the second press leaves the page";
    EXPECT_EQ(keys::totalMoney.get(), paid);
}

TEST_F(FreeGiftTest, FreeGiftClaimPaysAMultipleOf5From50To195Once) {
    std::set<int> paid;
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u, 1234u, 99991u, 31337u}) {
        SCOPED_TRACE(seed);
        Random::initState(seed);
        FreeGiftTimer::FreeGiftWon = true;
        countdown(10, 0);
        open("LevelCompleted");
        advance(3.5);  // offered and slid in
        ASSERT_TRUE(popupShown());
        const int before = keys::totalMoney.get();
        tapButton("PageCanvas/FreeGiftPopup/Window/ClaimBtn/Face");
        const int coins = keys::totalMoney.get() - before;
        EXPECT_EQ(coins % 5, 0);
        EXPECT_GE(coins, 50);
        EXPECT_LE(coins, 195);
        EXPECT_FALSE(FreeGiftTimer::FreeGiftWon);
        EXPECT_EQ(text("PageCanvas/Balance/Amount"), std::to_string(keys::totalMoney.get()));
        EXPECT_EQ(text("PageCanvas/FreeGiftPopup/Window/GiftText"), GiftPage::claimedText(coins));
        paid.insert(coins);

        // A second press while it slides away pays nothing.
        popup()->getComponent<GiftPage>()->ClaimReward();
        advance(1);
        popup()->getComponent<GiftPage>()->ClaimReward();
        EXPECT_EQ(keys::totalMoney.get() - before, coins);
        EXPECT_NEAR(popup()->transform().localPosition().y, GiftPage::kHiddenY, 0.5);
        EXPECT_FALSE(popupShown());  // put away, its shade off the page
        restart();
    }
    EXPECT_GT(paid.size(), 1u);  // the amount is drawn, not fixed
}

TEST_F(FreeGiftTest, FreeGiftPageLeftBeforeItsPopUpIsHarmlessAndTheGiftWaits) {
    FreeGiftTimer::FreeGiftWon = true;
    countdown(10, 0);
    open("LevelCompleted");
    advance(1);
    open("Menu");
    advance(3);
    EXPECT_EQ(logCount("closed before its free gift was shown"), 1);
    EXPECT_TRUE(FreeGiftTimer::FreeGiftWon);

    // The next completion page offers it.
    open("LevelCompleted");
    advance(2.6);
    EXPECT_TRUE(popupShown());
}

TEST_F(FreeGiftTest, FreeGiftStartSceneOpenedThreeTimesKeepsOneCountdown) {
    for (int i = 0; i < 3; ++i) {
        open("Start");
        advance(1);
    }
    const auto timers = findObjectsOfType<FreeGiftTimer>();
    ASSERT_EQ(timers.size(), 1u);
    // One tick a second: the shipped ten minutes less the time run.
    const float left = timers[0]->Minutes * 60 + timers[0]->Seconds;
    EXPECT_NEAR(left, 600 - static_cast<float>(Time::time()), 1.01);
    EXPECT_EQ(logCount("a free-gift countdown already runs"), 2);
}

TEST_F(FreeGiftTest, FreeGiftCountdownThatCouldNeverRunOutFallsBackToTenMinutes) {
    FreeGiftTimer& timer = countdown(0, 0);
    EXPECT_EQ(logCount("never runs out"), 1);
    advance(1);
    EXPECT_FLOAT_EQ(timer.Minutes, 9);
    EXPECT_FLOAT_EQ(timer.Seconds, 59);
}

}  // namespace
}  // namespace vt::test
