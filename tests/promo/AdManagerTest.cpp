#include "promo/AdManager.h"

#include "support/GameTest.h"

namespace vt::test {
namespace {

// Rules under test control: which offers open, and what the scheduler was told.
class TestSchedule : public AdSchedule {
public:
    bool rateOpens = false;
    bool upgradeOpens = false;
    bool videoShows = false;
    std::vector<int> pagesSeen;

    void pageChanged(AdManager&, AdManager::PageType page, int, int) override { pagesSeen.push_back(static_cast<int>(page)); }
    bool openRateOffer(AdManager&, int) override { return rateOpens; }
    bool openUpgradeOffer(AdManager&, int) override { return upgradeOpens; }
    bool showRewardedVideo(AdManager&) override { return videoShows; }
};

class AdManagerTest : public GameTest {
protected:
    AdManagerTest() : scheduler(make("AdManager").addComponent<AdManager>()) {
        auto owned = std::make_unique<TestSchedule>();
        rules = owned.get();
        scheduler.setSchedule(std::move(owned));
    }
    ~AdManagerTest() override { Settings::clear(); }

    AdManager& scheduler;
    TestSchedule* rules = nullptr;
};

// The two offers that hand a callback over and release it on CheckDone.
struct OfferKind {
    const char* name;
    std::function<void(AdManager&, std::function<void()>)> ask;
    std::function<void(AdManager&)> done;
    bool TestSchedule::*opens;
};

const std::vector<OfferKind> kOffers = {
    {"rate", [](AdManager& a, std::function<void()> cb) { a.ShowRatePopWithCallback(5, std::move(cb)); },
     [](AdManager& a) { a.RatePopupCheckDone(); }, &TestSchedule::rateOpens},
    {"upgrade", [](AdManager& a, std::function<void()> cb) { a.CheckUpgradeUnlockPopup(5, std::move(cb)); },
     [](AdManager& a) { a.UpgradeUnlockPopupCheckDone(); }, &TestSchedule::upgradeOpens},
};

TEST_F(AdManagerTest, APageReportIsRecordedAndHandedToTheRules) {
    scheduler.RunActions(AdManager::PageType::InGame, 7, 0);

    const auto reported = events("ads.runActions");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].data, nlohmann::json({{"page", 3}, {"pageName", "InGame"}, {"level", 7}, {"score", 0}}));
    EXPECT_EQ(logCount("RunActions page InGame level 7"), 1);
    EXPECT_EQ(rules->pagesSeen, std::vector<int>{3});
}

TEST_F(AdManagerTest, AnOfferThatDoesNotOpenRunsTheCallbackBeforeReturningExactlyOnce) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        int calls = 0;
        offer.ask(scheduler, [&] { ++calls; });
        EXPECT_EQ(calls, 1);
        offer.done(scheduler);
        frames(3);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AdManagerTest, AnOfferThatOpensHoldsTheCallbackUntilItsPopUpCloses) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        rules->*offer.opens = true;
        int calls = 0;
        offer.ask(scheduler, [&] { ++calls; });
        frames(30);
        EXPECT_EQ(calls, 0);
        offer.done(scheduler);
        EXPECT_EQ(calls, 1);
        offer.done(scheduler);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AdManagerTest, ANewRequestReplacesAPendingCallbackWhichIsNeverCalled) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        rules->*offer.opens = true;
        int first = 0, second = 0;
        offer.ask(scheduler, [&] { ++first; });
        offer.ask(scheduler, [&] { ++second; });
        offer.done(scheduler);
        offer.done(scheduler);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
    }
}

TEST_F(AdManagerTest, ACallbackMayAskAgainAndItsNewRequestIsKept) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        rules->*offer.opens = true;
        int later = 0;
        offer.ask(scheduler, [&] { offer.ask(scheduler, [&] { ++later; }); });
        offer.done(scheduler);
        EXPECT_EQ(later, 0) << "the new request waits for its own pop-up";
        offer.done(scheduler);
        EXPECT_EQ(later, 1);
    }
}

TEST_F(AdManagerTest, WithNoVideoToShowTheVideoCallbackIsNeverCalledAndAToastSaysSo) {
    Settings::set("network_available", false);
    scheduler.setSchedule(nullptr);  // the shipped rules
    std::vector<bool> results;

    scheduler.ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
    frames(30);
    scheduler.VideoWatchedSuccessfully(true);  // a late result of some earlier video

    EXPECT_TRUE(results.empty());
    const auto toasts = events("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].data["text"], "Video not ready to display");
}

TEST_F(AdManagerTest, TheShippedRulesShowTheVideoNetworksVideoAndReportWhetherItWasWatched) {
    struct Case {
        const char* outcome;
        std::vector<bool> expected;
    };
    for (const Case& c : {Case{"completed", {true}}, Case{"skipped", {false}}}) {
        SCOPED_TRACE(c.outcome);
        Settings::set("network_available", true);
        Settings::set("ads.videonetwork", {{"fill", true}, {"latency_s", 0}, {"outcome", c.outcome}, {"length_s", 3}});
        scheduler.setSchedule(nullptr);
        frames(1);
        std::vector<bool> results;
        scheduler.ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
        frames(3 * 60 + 2);
        EXPECT_EQ(results, c.expected);
        EXPECT_TRUE(events("toast").empty());
    }
}

TEST_F(AdManagerTest, AVideoEndingReleasesOnlyTheLatestCallbackOnce) {
    rules->videoShows = true;
    std::vector<bool> first, second;
    scheduler.ShowRewardVideoWithCallback([&](bool r) { first.push_back(r); });
    scheduler.ShowRewardVideoWithCallback([&](bool r) { second.push_back(r); });

    scheduler.VideoWatchedSuccessfully(false);
    scheduler.VideoWatchedSuccessfully(true);

    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(events("toast").empty());
}

TEST_F(AdManagerTest, TheDriverReachesTheEntryPointsWithPlainArguments) {
    callOperation(scheduler, "RunActions", nlohmann::json::array({1, 0, 0}));
    EXPECT_EQ(rules->pagesSeen, std::vector<int>{1});
    EXPECT_THROW(callOperation(scheduler, "RunActions", nlohmann::json::array({12, 0, 0})), std::invalid_argument);
    EXPECT_THROW(callOperation(scheduler, "RunActions", nlohmann::json::array({-1, 0, 0})), std::invalid_argument);

    rules->rateOpens = true;
    callOperation(scheduler, "ShowRatePopWithCallback", nlohmann::json::array({4}));
    callOperation(scheduler, "RatePopupCheckDone", nlohmann::json::array());
    callOperation(scheduler, "ShowRewardVideo", nlohmann::json::array({100, 1}));
    EXPECT_EQ(events("toast").size(), 1u);
    callOperation(scheduler, "ShowToast", nlohmann::json::array({"hello"}));
    EXPECT_EQ(events("toast").back().data["text"], "hello");
}

TEST_F(AdManagerTest, TheReachabilityQueryFollowsTheNetworkSetting) {
    Settings::set("network_available", false);
    EXPECT_FALSE(scheduler.isWifi_OR_Data_Availble());
    Settings::set("network_available", true);
    EXPECT_TRUE(scheduler.isWifi_OR_Data_Availble());
}

TEST_F(AdManagerTest, LinksOpenTheMakersPagesFromTheSettings) {
    scheduler.Privacypolicybuttonfunction();
    scheduler.Termsofserviceuttonfunction();
    scheduler.ShowMoreGames();
    Settings::set("privacy_policy_url", "https://other.example/p");
    scheduler.Privacypolicybuttonfunction();

    std::vector<std::string> opened;
    for (const auto& e : events("url.open")) opened.push_back(e.data["url"]);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://vantorra.example/privacy", "https://vantorra.example/terms",
                                                "market://search?q=pub:Vantorra%20Games", "https://other.example/p"}));
}

TEST_F(AdManagerTest, LeaderboardsAndAchievementsAreRecorded) {
    scheduler.ShowLeaderBoards();
    scheduler.ShowAchievements();
    EXPECT_EQ(events("games.showLeaderboards").size(), 1u);
    EXPECT_EQ(events("games.showAchievements").size(), 1u);
}

// ---- across scenes -------------------------------------------------------------------

class SchedulerScenesTest : public EngineFixture {
protected:
    SchedulerScenesTest() : EngineFixture(over("scenes_loading")) {}
    // A new engine over the scene set in tests/data/<set>.
    void startEngine(const std::string& set) { restart(over(set)); }
    static EngineSetup over(const std::string& set) { return {.assetsDir = testData(set), .seed = 9}; }
};

TEST_F(SchedulerScenesTest, ThereIsExactlyOneSchedulerForTheWholeRun) {
    startEngine("scenes_loading");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    const Ref<AdManager> first = AdManager::instance;
    ASSERT_TRUE(first);

    SceneManager::loadScene("Menu");
    engine_->runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(AdManager::instance == first) << "it survives the scene change";

    SceneManager::loadScene("Start");  // the first scene opened again
    engine_->runFrames(2);
    EXPECT_EQ(findObjectsOfType<AdManager>().size(), 1u);
    EXPECT_TRUE(AdManager::instance == first);
    EXPECT_EQ(AdManager::instance->WelcomeGiftReward, 500);
}

TEST_F(SchedulerScenesTest, TheFirstSceneOpensTheMenuAfterWaitingForAHouseAdThatCannotCome) {
    startEngine("scenes_loading");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    AdManager::instance->LoadFirstScene();
    advance(7.9);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
    advance(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(AdManager::instance->IsMenuLoaded);
}

TEST_F(SchedulerScenesTest, WithoutAMenuSceneTheFirstSceneOpensBuildPositionOne) {
    startEngine("scenes_loading/nomenu");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    AdManager::instance->LoadFirstScene();
    advance(8.1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Welcome");
}

}  // namespace
}  // namespace vt::test
