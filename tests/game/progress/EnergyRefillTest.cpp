// The refill pop-up: the coin refill (never lowering energy, capped at 10,
// the store when it cannot be paid or energy is full) and the rewarded video
// (+1 when watched to the end, through the placement it checked).

#include "EnergyTestSupport.h"

namespace vt::test {
namespace {

class EnergyRefillTest : public EnergyTest {
protected:
    // The store page was asked for (it may not be in the build yet, in which
    // case the engine says it has no such scene).
    bool storeRequested() const {
        return SceneManager::activeSceneName() == "Store" || SceneManager::pendingScene() == "Store" ||
               logCount("cannot load scene 'Store'") > 0;
    }
    void videoNetwork(const char* outcome, bool fill = true) {
        Settings::set("ads.videonetwork",
                      nlohmann::json{{"fill", fill}, {"latency_s", 0.5}, {"outcome", outcome}, {"length_s", 2}});
    }
};

TEST_F(EnergyRefillTest, EnergyCoinRefillRows) {
    struct Row {
        int energy, coins;
        int energyAfter, coinsAfter;
        bool store;
    };
    const Row rows[] = {
        {1, 1500, 2, 500, false},   // below 2: up to 2
        {0, 1000, 2, 0, false},
        {3, 1500, 5, 500, false},   // from 2 up: +2, never down to 2
        {9, 1500, 10, 500, false},  // capped at 10
        {5, 999, 5, 999, true},     // too few coins
        {10, 1500, 10, 1500, true}, // full
        {12, 5000, 10, 5000, true}, // above full after a countdown grant (the display stored 10)
    };
    Log::setStderrEnabled(false);  // the store page may not be in the build yet
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.energy) + " energy, " + std::to_string(r.coins) + " coins");
        restartGame();
        keys::energyAssignKey.set(1);
        keys::NoOfEnergies.set(r.energy);
        const EnergyPage p = page(r.coins);
        advance(0.2);
        p.refill().ShowPopUp();
        frames(1);
        GameObject& cash = p.inPopUp("Panel/BuyContent/CashButton");
        const bool offered = cash.activeInHierarchy();
        if (offered) tap(cash);
        else p.refill().RefillWithCash(&cash);  // full energy hides the offer; the operation still goes to the store
        frames(1);

        EXPECT_EQ(keys::NoOfEnergies.get(), r.energyAfter);
        EXPECT_EQ(keys::totalMoney.get(), r.coinsAfter);
        EXPECT_EQ(storeRequested(), r.store);
        if (r.store) continue;
        EXPECT_EQ(p.balance->text, std::to_string(r.coinsAfter)) << "the page's balance";
        EXPECT_EQ(cash.getComponentInChildren<Text>(true)->text, "EnergyFull") << "the pressed button's label";
        EXPECT_EQ(p.shownCount(), std::to_string(r.energyAfter) + "/10");
        EXPECT_FALSE(p.popUp->activeSelf());
        EXPECT_FALSE(RefillEnergyPopUp::refillPopUpIsShowing);
    }
    Log::setStderrEnabled(true);
}

TEST_F(EnergyRefillTest, EnergyVideoRefillPaysOnlyAWatchedVideo) {
    struct Row {
        const char* outcome;
        int energy;
        int energyAfter;
        bool fullShown;
    };
    for (const Row r : {Row{"completed", 4, 5, false}, Row{"completed", 9, 10, true}, Row{"skipped", 4, 4, false},
                        Row{"failed", 4, 4, false}}) {
        SCOPED_TRACE(std::string(r.outcome) + " at " + std::to_string(r.energy));
        restartGame();
        videoNetwork(r.outcome);
        keys::energyAssignKey.set(1);
        keys::NoOfEnergies.set(r.energy);
        const EnergyPage p = page(0);
        advance(1);  // past the network's latency
        p.refill().ShowPopUp();
        frames(1);
        tap(p.inPopUp("Panel/BuyContent/VideoButton"));

        const auto shows = events("ads.videonetwork.show");
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0].data["placement"], "rewardedVideo") << "the placement whose readiness was checked";
        EXPECT_EQ(shows[0].data["ready"], true);
        advance(2.5);  // past the video's length
        EXPECT_EQ(keys::NoOfEnergies.get(), r.energyAfter);
        EXPECT_EQ(p.shownCount(), std::to_string(r.energyAfter) + "/10");
        EXPECT_TRUE(p.popUp->activeSelf()) << "the pop-up stays open";
        EXPECT_EQ(p.inPopUp("Panel/FullContent").activeSelf(), r.fullShown);
    }
}

TEST_F(EnergyRefillTest, EnergyVideoThatIsNotReadyDoesNothing) {
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "still loading" : "no fill");
        restartGame();
        videoNetwork("completed", fill);
        keys::energyAssignKey.set(1);
        keys::NoOfEnergies.set(4);
        const EnergyPage p = page(0);
        if (!fill) advance(1);  // with fill, it is asked before the latency is over
        p.refill().WatchVideoToFillEnergy();
        advance(3);
        EXPECT_TRUE(events("ads.videonetwork.show").empty());
        EXPECT_EQ(keys::NoOfEnergies.get(), 4);
    }
}

TEST_F(EnergyRefillTest, EnergyVideoWatchedToTheEndPaysEvenWhenThePageWentMeanwhile) {
    videoNetwork("completed");
    keys::energyAssignKey.set(1);
    keys::NoOfEnergies.set(4);
    const EnergyPage p = page(0);
    advance(1);
    p.refill().ShowPopUp();
    p.refill().WatchVideoToFillEnergy();
    destroy(*p.popUp);
    destroy(*GameObject::find("PageCanvas"));
    advance(3);
    EXPECT_EQ(keys::NoOfEnergies.get(), 5);
}

}  // namespace
}  // namespace vt::test
