/*
 * Drives the ad scheduler through its public entry points and checks what comes back as events,
 * toasts, saved markers and callbacks. Small pop-ups that count or refuse their openings stand in
 * for real pages, and the tests end an offer by calling its CheckDone method. Much of the file is
 * about callback ownership: the scheduler holds one callback per kind of offer, a newer request
 * replaces it, and it runs at most once. The last tests load real scene sets to check that one
 * scheduler lives through scene changes and when it opens the menu.
 */
#include "platform/services/GamesService.h"
#include "promo/AdManager.h"
#include "promo/ServicesGlue.h"

#include "platform/prefs/Prefs.h"
#include "promo/AllAdsHandler.h"
#include "promo/FacebookAdHandler.h"
#include "promo/SchedulerPopUps.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// The scheduler's pop-ups as a page would have them; `opens` says whether Open succeeds.
class HeldRatePopUp : public Behaviour, public RatePopUp {
public:
    bool opens = true;
    // Counts successful openings alone, so a refused Open() leaves it at 0.
    int opened = 0;
    bool Open() override {
        opened += opens ? 1 : 0;
        return opens;
    }
    // Ends the offer through the scheduler, which releases the held callback. The tests that close
    // this pop-up depend on that.
    void Close() override { AdManager::instance->RatePopupCheckDone(); }
};

class HeldDailyReward : public Behaviour, public DailyRewardPopUp {
public:
    int opened = 0;
    bool Open() override {
        ++opened;
        return true;
    }
};

// Refuses or accepts whatever level it is given. It does not report its own closing, so the tests
// call UpgradeUnlockPopupCheckDone() themselves.
class HeldUpgradeOffer : public Behaviour, public UpgradeOfferPopUp {
public:
    bool opens = true;
    bool Open(int) override { return opens; }
};

// A scheduler with its dispatcher and the pop-ups under it, as the first scene has them.
class AdManagerTest : public GameTest {
public:  // the case tables reach in
    AdManagerTest() {
        Settings::set("network_available", true);
        GameObject& root = make("AdManager");
        scheduler_ = &root.addComponent<AdManager>();
        root.addComponent<AllAdsHandler>();
        root.addComponent<FacebookAdHandler>();
        // Placed under the scheduler's object and not under the canvas, so it is not counted among
        // the canvas pop-ups.
        upgrade = &make("UpgradeOffer", &root).addComponent<HeldUpgradeOffer>();
        GameObject& canvas = make("Canvasobj", &root);
        rate = &make("RatePopUp", &canvas).addComponent<HeldRatePopUp>();
        daily = &make("DailyReward", &canvas).addComponent<HeldDailyReward>();
        // These have to be the last three children: the scheduler takes the canvas children before
        // them as its pop-ups, here the rate pop-up and the daily reward. A pop-up added after
        // them would be missed.
        for (const char* name : {"MenuAdPage", "Loading", "Toast"}) make(name, &canvas);
        // Set before the first frame, as the list of pop-ups has been gathered from this canvas by
        // the time that frame is over.
        scheduler().Canvasobj = &canvas;
        frames(1);
    }
    // Settings are static, so they are emptied for the test that follows.
    ~AdManagerTest() override { Settings::clear(); }

    AdManager& scheduler() { return *scheduler_; }
    // The offers open for level 5 (false: the level offers none).
    void offersOpenAt5(bool open) {
        // Each offer has its own list of levels, so both are switched together; an empty list
        // offers nothing.
        scheduler().RatingPopInLevels = open ? std::vector<int>{5} : std::vector<int>{};
        scheduler().Watchvideoupgradelevelcomplete = open ? std::vector<int>{5} : std::vector<int>{};
    }

    AdManager* scheduler_ = nullptr;
    HeldRatePopUp* rate = nullptr;
    HeldDailyReward* daily = nullptr;
    HeldUpgradeOffer* upgrade = nullptr;
};

// The two offers that hand a callback over and release it on CheckDone.
struct OfferKind {
    const char* name;
    std::function<void(AdManager&, std::function<void()>)> ask;
    std::function<void(AdManager&)> done;
};

// Both entries ask for level 5, the level offersOpenAt5() turns on and off, so one test body can
// cover the two offers.
const std::vector<OfferKind> kOffers = {
    {"rate", [](AdManager& a, std::function<void()> cb) { a.ShowRatePopWithCallback(5, std::move(cb)); },
     [](AdManager& a) { a.RatePopupCheckDone(); }},
    {"upgrade", [](AdManager& a, std::function<void()> cb) { a.CheckUpgradeUnlockPopup(5, std::move(cb)); },
     [](AdManager& a) { a.UpgradeUnlockPopupCheckDone(); }},
};

TEST_F(AdManagerTest, APageReportIsRecorded) {
    scheduler().RunActions(AdManager::PageType::InGame, 7, 0);

    const auto reported = events("ads.runActions");
    ASSERT_EQ(reported.size(), 1u);
    // The whole record is compared, so a field added to or dropped from the report fails here.
    EXPECT_EQ(reported[0].data, nlohmann::json({{"page", 3}, {"pageName", "InGame"}, {"level", 7}, {"score", 0}}));
    EXPECT_EQ(logCount("RunActions page InGame level 7"), 1);
}

TEST_F(AdManagerTest, AnOfferThatDoesNotOpenRunsTheCallbackBeforeReturningExactlyOnce) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        int calls = 0;
        // The level lists are left as the scheduler has them, without level 5. The count is
        // checked before a frame runs, so the callback has to come from inside the call.
        offer.ask(scheduler(), [&] { ++calls; });
        EXPECT_EQ(calls, 1);
        // A CheckDone with no offer open must find nothing left to run.
        offer.done(scheduler());
        frames(3);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AdManagerTest, AnOfferThatOpensHoldsTheCallbackUntilItsPopUpCloses) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        offersOpenAt5(true);
        int calls = 0;
        offer.ask(scheduler(), [&] { ++calls; });
        // Passing time must not release the callback; that is left to CheckDone.
        frames(30);
        EXPECT_EQ(calls, 0);
        offer.done(scheduler());
        EXPECT_EQ(calls, 1);
        // The first CheckDone has used the callback up, so a second one changes nothing.
        offer.done(scheduler());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AdManagerTest, ANewRequestReplacesAPendingCallbackWhichIsNeverCalled) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        offersOpenAt5(true);
        int first = 0, second = 0;
        offer.ask(scheduler(), [&] { ++first; });
        offer.ask(scheduler(), [&] { ++second; });
        // Two closings for two requests, yet the first callback stays uncalled: it was replaced,
        // not queued.
        offer.done(scheduler());
        offer.done(scheduler());
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
    }
}

TEST_F(AdManagerTest, ACallbackMayAskAgainAndItsNewRequestIsKept) {
    for (const auto& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        offersOpenAt5(true);
        int later = 0;
        // The inner request arrives while the outer callback is still running. The scheduler has
        // to take the held callback out before it calls it; clearing the place afterwards would
        // wipe the new request.
        offer.ask(scheduler(), [&] { offer.ask(scheduler(), [&] { ++later; }); });
        offer.done(scheduler());
        EXPECT_EQ(later, 0) << "the new request waits for its own pop-up";
        offer.done(scheduler());
        EXPECT_EQ(later, 1);
    }
}

TEST_F(AdManagerTest, WithNoVideoToShowTheVideoCallbackIsNeverCalledAndAToastSaysSo) {
    // Slot 0 names the video network, but with the connection off it has nothing to show.
    Settings::set("network_available", false);
    scheduler().RotationVideoAdsList = {3};
    scheduler().SetInitialAdIndex(false);
    std::vector<bool> results;

    // The caller gets no answer here, not even false. The single toast is the one sign that the
    // request came to nothing.
    scheduler().ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
    frames(30);

    EXPECT_TRUE(results.empty());
    const auto toasts = events("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].data["text"], "Video not ready to display");
}

TEST_F(AdManagerTest, AVideoEndingReleasesOnlyTheLatestCallbackOnce) {
    std::vector<bool> first, second;
    scheduler().ShowRewardVideoWithCallback([&](bool r) { first.push_back(r); });
    scheduler().ShowRewardVideoWithCallback([&](bool r) { second.push_back(r); });

    // The ends are reported by hand. The first one gives false to the newest callback and uses it
    // up, so the true that follows reaches nobody; the single false in the list proves which end
    // was delivered.
    scheduler().VideoWatchedSuccessfully(false);
    scheduler().VideoWatchedSuccessfully(true);

    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdManagerTest, ACallbackWhoseOwnerIsGoneIsDroppedUncalled) {
    // One row per request that takes an owner, paired with the call that ends it.
    struct Case {
        const char* name;
        std::function<void(AdManager&, const Ref<Object>&, int&)> ask;
        std::function<void(AdManager&)> end;
    };
    const std::vector<Case> cases = {
        {"video", [](AdManager& a, const Ref<Object>& o, int& n) { a.ShowRewardVideoWithCallback(o, [&n](bool) { ++n; }); },
         [](AdManager& a) { a.VideoWatchedSuccessfully(true); }},
        {"rate", [](AdManager& a, const Ref<Object>& o, int& n) { a.ShowRatePopWithCallback(5, o, [&n] { ++n; }); },
         [](AdManager& a) { a.RatePopupCheckDone(); }},
        {"upgrade", [](AdManager& a, const Ref<Object>& o, int& n) { a.CheckUpgradeUnlockPopup(5, o, [&n] { ++n; }); },
         [](AdManager& a) { a.UpgradeUnlockPopupCheckDone(); }},
    };
    offersOpenAt5(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each request runs twice. The run with a living owner must give 1 call, which shows that
        // the 0 in the other run comes from the missing owner and not from a request that never
        // worked.
        for (const bool ownerGone : {false, true}) {
            GameObject& page = make("Page");
            int calls = 0;
            c.ask(scheduler(), Ref<Object>(&page), calls);
            // The page goes after the request and before its end, which is the moment a held
            // callback could outlive what it refers to.
            if (ownerGone) destroy(page);
            // Gives the destruction a frame to take effect before the end is reported.
            frames(1);
            c.end(scheduler());
            EXPECT_EQ(calls, ownerGone ? 0 : 1);
            if (!ownerGone) destroy(page);
        }
    }
}

TEST_F(AdManagerTest, TheRateCallbackFiresOnceWhenItsPopUpCannotOpen) {
    struct Case {
        const char* why;
        std::function<void(AdManagerTest&)> arrange;
        bool atOnce;  // false: when the pop-up was due
    };
    // Four of the reasons are known when the offer is asked for, so the callback runs within the
    // call. A refusing pop-up is found out when the delay is over and Open() returns false. The
    // last row moves the pop-up out of the canvas, which the loop does not undo, so it has to stay
    // last.
    const std::vector<Case> cases = {
        {"offline", [](AdManagerTest&) { Settings::set("network_available", false); }, true},
        {"already rated", [](AdManagerTest&) { Prefs::setString("IsRated", "true"); }, true},
        {"not a rate level", [](AdManagerTest& t) { t.scheduler().RatingPopInLevels = {6}; }, true},
        {"pop-up refuses", [](AdManagerTest& t) { t.rate->opens = false; }, false},
        {"no pop-up", [](AdManagerTest& t) { t.rate->gameObject().transform().setParent(nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one scheduler, so what an earlier row may have changed is put back
        // first.
        Settings::set("network_available", true);
        Prefs::deleteKey("IsRated");
        offersOpenAt5(true);
        rate->opens = true;
        c.arrange(*this);
        int calls = 0;
        scheduler().ShowRatePopWithCallback(5, [&] { ++calls; });
        // Checked with no time passed: 0 here means the scheduler is still waiting to open the
        // pop-up.
        EXPECT_EQ(calls, c.atOnce ? 1 : 0);
        advance(1.1);  // past the pop-up's delay
        // Still 1 for the rows that answered at once, so the delay must not bring a second call.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(rate->opened, 0);
    }
}

TEST_F(AdManagerTest, TheRateOfferOpensOncePerLevelCompletionHoweverOftenItIsAsked) {
    offersOpenAt5(true);
    int first = 0, second = 0;
    scheduler().ShowRatePopWithCallback(5, [&] { ++first; });
    // The second ask comes half a second after the first; the 2 s that follow run past the delay
    // of both, so a pop-up started twice would be counted twice.
    advance(0.5);
    scheduler().ShowRatePopWithCallback(5, [&] { ++second; });  // a second ask for the same completion
    advance(2);
    EXPECT_EQ(rate->opened, 1);
    rate->Close();
    // One opening gives one closing and so one call, whichever callback gets it; the next check
    // says which.
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(second, 1) << "the newest callback is the one held";
}

TEST_F(AdManagerTest, FirstVisitMarkersAreWrittenOncePerInstall) {
    using P = AdManager::PageType;
    struct Case {
        P page;
        int level;
        const char* marker;
        const char* event;
    };
    // Levels 1 to 9 have a marker of their own and higher ones share one: finishing level 9 writes
    // "9_Complete", level 10 writes "CompleteEvent" and reports "Complete". The shared markers end
    // in "Event", which the reported name leaves out.
    for (const Case& c : {Case{P::InGame, 3, "3_Start", "3_Start"}, Case{P::InGame, 12, "StartEvent", "Start"},
                          Case{P::LCPage, 9, "9_Complete", "9_Complete"}, Case{P::LCPage, 10, "CompleteEvent", "Complete"},
                          Case{P::LFPage, 2, "2_Fail", "2_Fail"}, Case{P::LFPage, 20, "FailEvent", "Fail"},
                          Case{P::Menu, 0, "MenuEvent", "Menu"}, Case{P::LvlSelection, 0, "LevelSelectionEvent", "LevelSelection"},
                          Case{P::Upgrade, 0, "UpgradeEvent", "Upgrade"}}) {
        SCOPED_TRACE(c.marker);
        EXPECT_FALSE(Prefs::hasKey(c.marker));
        scheduler().RunActions(c.page, c.level, 0);
        // The same visit again: the marker is already saved, so no second report may follow.
        scheduler().RunActions(c.page, c.level, 0);
        EXPECT_EQ(Prefs::getInt(c.marker, 0), 1);
        int reports = 0;
        // Counts by name, because reports from the earlier rows are still in the list.
        for (const auto& e : events("ads.passEvent")) reports += e.data["event"] == c.event ? 1 : 0;
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(AdManagerTest, TheSessionPopUpOpensOncePerRunFromTheLaunchThatOffersIt) {
    scheduler().DailyRewardStartFromSessionCount = 2;
    scheduler().RunActions(AdManager::PageType::Menu, 0, 0);
    advance(1.1);
    EXPECT_EQ(daily->opened, 0) << "launch 1";
    // Stands for a second launch without a restart, so the mark for this run is still the one
    // launch 1 left unset.
    scheduler().SessionCount = 2;
    // Both visits qualify by launch number, so it is the once-per-run mark that stops the second
    // opening.
    for (int visit = 0; visit < 2; ++visit) {
        scheduler().RunActions(AdManager::PageType::Menu, 0, 0);
        advance(1.1);
    }
    EXPECT_EQ(daily->opened, 1);
    EXPECT_TRUE(scheduler().Sessionpopupopened);
}

TEST_F(AdManagerTest, ActivePopUpsAreFoundAndClosedTheRatePopUpThroughItsOwnClose) {
    EXPECT_EQ(scheduler().Allpopups.size(), 2u) << "every child of Canvasobj but the last three";
    // The pop-ups are active when made, so they are hidden first to have a state with none active.
    rate->gameObject().setActive(false);
    daily->gameObject().setActive(false);
    EXPECT_FALSE(scheduler().Checkanyactivepopupmethod());
    offersOpenAt5(true);
    int rated = 0;
    scheduler().ShowRatePopWithCallback(5, [&] { ++rated; });
    // Shown by hand and with no time passed, so the rate offer is still holding its callback when
    // the pop-ups are closed.
    rate->gameObject().setActive(true);
    daily->gameObject().setActive(true);
    EXPECT_TRUE(scheduler().Checkanyactivepopupmethod());
    // The rate pop-up is closed through its Close(), which reaches RatePopupCheckDone() and
    // releases the callback. Merely hiding it would leave the offer pending. The daily reward has
    // no such duty here and is expected to end up inactive.
    scheduler().CloseAllactivepopups();
    EXPECT_EQ(rated, 1) << "closed as its own close does, which ends the offer";
    EXPECT_FALSE(daily->gameObject().activeSelf());
}

TEST_F(AdManagerTest, TheDriverReachesTheEntryPointsWithPlainArguments) {
    // Pages come as plain numbers, so the call has to check the range before it makes a page type
    // of them: 1 is accepted, while 12 and -1 throw.
    callOperation(scheduler(), "RunActions", nlohmann::json::array({1, 0, 0}));
    EXPECT_EQ(events("ads.runActions").size(), 1u);
    EXPECT_THROW(callOperation(scheduler(), "RunActions", nlohmann::json::array({12, 0, 0})), std::invalid_argument);
    EXPECT_THROW(callOperation(scheduler(), "RunActions", nlohmann::json::array({-1, 0, 0})), std::invalid_argument);

    // Takes the level alone: a JSON argument list has no way to carry a callback.
    callOperation(scheduler(), "ShowRatePopWithCallback", nlohmann::json::array({4}));
    callOperation(scheduler(), "RatePopupCheckDone", nlohmann::json::array());
    callOperation(scheduler(), "ShowToast", nlohmann::json::array({"hello"}));
    EXPECT_EQ(events("toast").back().data["text"], "hello");
}

TEST_F(AdManagerTest, TheReachabilityQueryFollowsTheNetworkSetting) {
    Settings::set("network_available", false);
    EXPECT_FALSE(scheduler().isWifi_OR_Data_Availble());
    // Changed while the scheduler is running, so the answer must be read at the time of the call
    // and not kept from the start.
    Settings::set("network_available", true);
    EXPECT_TRUE(scheduler().isWifi_OR_Data_Availble());
}

TEST_F(AdManagerTest, LinksOpenTheMakersPagesFromTheSettings) {
    // With no settings made, these three open the built-in links.
    scheduler().Privacypolicybuttonfunction();
    scheduler().Termsofserviceuttonfunction();
    scheduler().ShowMoreGames();
    // Set after the same button has been used once, so the link must be looked up on each press.
    Settings::set("privacy_policy_url", "https://other.example/p");
    scheduler().Privacypolicybuttonfunction();

    std::vector<std::string> opened;
    for (const auto& e : events("url.open")) opened.push_back(e.data["url"]);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://vantorra.example/privacy", "https://vantorra.example/terms",
                                                "market://search?q=pub:Vantorra%20Games", "https://other.example/p"}));
}

TEST_F(AdManagerTest, LeaderboardsAndAchievementsGoToTheGamesServiceSigningInFirst) {
    GamesService::open({});
    // Added to the scheduler's own object; the test starts with the player signed out.
    scheduler().gameObject().addComponent<PlayServicesHandler>();
    scheduler().ShowLeaderBoards();
    EXPECT_EQ(events("games.signIn").size(), 1u);
    EXPECT_FALSE(GamesService::isShowing()) << "signed out: a sign-in, no page";
    // The first request was spent on signing in, so this one can open its page at once.
    scheduler().ShowAchievements();
    EXPECT_EQ(events("games.showAchievements").size(), 1u);
    // True means a page was showing and has been closed, which confirms that the second request
    // opened one.
    EXPECT_TRUE(GamesService::closeShowing());
}

// ---- across scenes -------------------------------------------------------------------

class SchedulerScenesTest : public EngineFixture {
protected:
    SchedulerScenesTest() : EngineFixture(over("scenes_loading")) {}
    ~SchedulerScenesTest() override { Settings::clear(); }
    // A new engine over the scene set in tests/data/<set>.
    void startEngine(const std::string& set) { restart(over(set)); }
    // The seed is fixed, so runs over a scene set repeat the same way.
    static EngineSetup over(const std::string& set) { return {.assetsDir = testData(set), .seed = 9}; }
};

TEST_F(SchedulerScenesTest, ThereIsExactlyOneSchedulerForTheWholeRun) {
    startEngine("scenes_loading");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    // Kept to compare with later: the test needs the same object after the scene changes, not
    // merely some scheduler.
    const Ref<AdManager> first = AdManager::instance;
    ASSERT_TRUE(first);

    SceneManager::loadScene("Menu");
    engine_->runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(AdManager::instance == first) << "it survives the scene change";

    // Opening this scene again brings another scheduler with it. That newcomer has to go, leaving
    // one in the scenes and the instance unchanged.
    SceneManager::loadScene("Start");  // the first scene opened again
    engine_->runFrames(2);
    EXPECT_EQ(findObjectsOfType<AdManager>().size(), 1u);
    EXPECT_TRUE(AdManager::instance == first);
    EXPECT_EQ(AdManager::instance->WelcomeGiftReward, 500);
}

TEST_F(SchedulerScenesTest, TheMenuWaitsForAHouseAdOnlyWhileOneCanCome) {
    // Offline with a configuration server set: the fallback wait.
    Settings::set("remote_config_url", "https://config.vantorra.example/");
    // Both settings are made before the engine starts, so the scheduler has them from its first
    // frame.
    Settings::set("network_available", false);
    startEngine("scenes_loading");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    AdManager::instance->LoadFirstScene();
    // 7.9 s and then 0.2 s more put the checks on either side of an 8 s wait.
    advance(7.9);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
    advance(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(AdManager::instance->IsMenuLoaded);

    // No server set: nothing can come, so the menu opens at once.
    Settings::clear();
    // A new engine, since the first part has already left the Start scene.
    startEngine("scenes_loading");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    AdManager::instance->LoadFirstScene();
    // Two frames are enough for the scene change itself and far too few for the wait.
    frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
}

TEST_F(SchedulerScenesTest, WithoutAMenuSceneTheFirstSceneOpensBuildPositionOne) {
    // This scene set has no scene named Menu, so the scheduler has to fall back on the build
    // order.
    startEngine("scenes_loading/nomenu");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    AdManager::instance->LoadFirstScene();
    // Longer than the whole wait, so the result does not depend on whether the scheduler waits
    // here.
    advance(8.1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Welcome");
}

}  // namespace
}  // namespace vt::test
