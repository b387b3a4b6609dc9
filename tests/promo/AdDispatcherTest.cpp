// The scheduler's interstitial and rewarded-video rules over the three
// simulated networks, with the dispatcher and the Audience Network handler.
#include "game/progress/pages/PromoPopUps.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Toast.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"
#include "promo/FacebookAdHandler.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

using json = nlohmann::json;

// These are the codes the rotation lists hold, one per slot. The cases below use two more values:
// 0, which the rotation skips, and 1, which takes a turn but shows nothing.
constexpr int kAdMob = 2, kVideo = 3, kAudience = 4;

// A code other than 2 or 3 falls through to the Audience Network's entry, so pass one of the three
// constants.
const char* settingOf(int code) {
    return code == kAdMob ? "ads.admob" : code == kVideo ? "ads.videonetwork" : "ads.audience";
}

class AdDispatcherTest : public GameTest {
public:  // the case tables reach in
    AdDispatcherTest() { build(); }
    // Settings are static and would otherwise carry one test's networks into the next.
    ~AdDispatcherTest() override { Settings::clear(); }

    // A fresh run with the scheduler's object as the first scene has it.
    void build() {
        // The settings come before the components, so the scheduler finds a connected device and
        // three filling networks when it starts.
        Settings::set("network_available", true);
        for (const int code : {kAdMob, kVideo, kAudience}) net(code, true);
        GameObject& root = make("AdManager");
        ads_ = &root.addComponent<AdManager>();
        all_ = &root.addComponent<AllAdsHandler>();
        fb_ = &root.addComponent<FacebookAdHandler>();
        GameObject& canvas = make("Canvasobj", &root);
        canvas.addComponent<IAPCallbacksHandler>();  // pays videos asked for without a callback
        // Canvasobj is set before the first frame runs, so that it is in place when that frame
        // reaches the scheduler.
        ads_->Canvasobj = &canvas;
        frames(1);
    }
    // Gives a table case its own run inside one test. build() puts the three networks back to
    // filling and completing, so a case has to call net() after rebuild(), not before it.
    void rebuild() {
        restart();
        // The preferences go before build(), because the new scheduler would otherwise start with
        // the launch count and markers of the case before.
        Prefs::deleteAll();  // launch 1 again, no first-show markers
        build();
    }
    // Writes the whole entry for a network, so arguments left out go back to their defaults
    // instead of keeping earlier values. With the default length a video lasts 1 s, which is why
    // the tests wait 1.1 s for one to end.
    static void net(int code, bool fill, const char* outcome = "completed", double latency = 0, double length = 1) {
        Settings::set(settingOf(code), {{"fill", fill}, {"latency_s", latency}, {"outcome", outcome}, {"length_s", length}});
    }
    void videoRotation(std::vector<int> list) {
        ads().RotationVideoAdsList = std::move(list);
        // A new list needs its index placed again: for {0, 3} the start is slot 1, as slot 0 holds
        // a 0. One call places the index of both rotations.
        ads().SetInitialAdIndex(false);
    }
    void interstitialRotation(std::vector<int> list) {
        ads().RotationAdsList = std::move(list);
        ads().SetInitialAdIndex(false);
    }
    // Networks whose ad opened on screen, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // Attempts that did not open are left out. An ad with the outcome "failed" does open
        // first, so it is listed ahead of the ad that replaces it.
        for (const auto& e : events("ads.show"))
            if (e.data["opens"] == true) out.push_back(e.data["network"]);
        return out;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& e : events("toast")) out.push_back(e.data["text"]);
        return out;
    }
    // Counts load requests whether or not they were filled, so a retry after a failure shows up as
    // a second load.
    int loads(const char* network, const char* format) const {
        int n = 0;
        for (const auto& e : events("ads.load"))
            if (e.data["network"] == network && e.data["format"] == format) ++n;
        return n;
    }
    // The open overlay's close control.
    static GameObject* overlayClose() {
        // Other pages may have a button named Close too, so the parent's name must begin with
        // "AdOverlay"; rfind with position 0 is a prefix test. The result is null when no overlay
        // is open.
        for (Button* b : findObjectsOfType<Button>())
            if (b->gameObject().name == "Close" && b->transform().parent() &&
                b->transform().parent()->gameObject().name.rfind("AdOverlay", 0) == 0)
                return &b->gameObject();
        return nullptr;
    }
    // Real-time frames (ads run in real time while the game is paused).
    void realtime(double seconds) { frames(static_cast<int64_t>(seconds * 60 + 0.5)); }

    AdManager& ads() { return *ads_; }
    AllAdsHandler& all() { return *all_; }
    FacebookAdHandler& fb() { return *fb_; }

    // build() fills these in. After restart() they point at the old run's components until build()
    // has run again.
    AdManager* ads_ = nullptr;
    AllAdsHandler* all_ = nullptr;
    FacebookAdHandler* fb_ = nullptr;
};

// ---- rewarded videos ------------------------------------------------------------------

TEST_F(AdDispatcherTest, EachNetworksRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // The ways a video can end: left to run out, closed by its overlay's control, or closed by the
    // back key.
    enum class End { ByItself, CloseControl, BackKey };
    struct Case {
        int code;
        const char* outcome;
        End end;
        bool expected;
    };
    std::vector<Case> cases;
    // Three networks with four endings make 12 cases, and in each group of four just the first,
    // completed and left to run out, pays.
    for (const int code : {kAdMob, kVideo, kAudience}) {
        cases.push_back({code, "completed", End::ByItself, true});
        cases.push_back({code, "skipped", End::ByItself, false});
        cases.push_back({code, "completed", End::CloseControl, false});
        cases.push_back({code, "completed", End::BackKey, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "network " << c.code << ", " << c.outcome << ", end " << static_cast<int>(c.end));
        rebuild();
        // The network under test is the one that fills, so a fallback to another cannot make the
        // case pass.
        for (const int other : {kAdMob, kVideo, kAudience}) net(other, other == c.code, c.outcome);
        videoRotation({c.code});
        ads().RequestRewardVideo();
        frames(2);  // loaded
        std::vector<bool> results;
        ads().ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
        frames(1);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(Time::timeScale(), 0.f) << "the game is paused under the video";
        if (c.end == End::ByItself) {
            // Just past the 1 s length, so the video has ended by itself.
            realtime(1.1);
        } else {
            // Well inside the 1 s length: the outcome is still "completed", but the player leaves
            // early, so the callback must get false.
            realtime(0.3);
            if (c.end == End::CloseControl) {
                GameObject* close = overlayClose();
                ASSERT_NE(close, nullptr);
                tap(*close);
            } else {
                // The key is down for one frame and then released, so the press does not carry
                // over into the next case.
                Input::injectKey("back", true);
                frames(1);
                Input::injectKey("back", false);
            }
            frames(2);
        }
        // Comparing the whole list checks the number of calls as well as the value: a second call
        // would fail here.
        EXPECT_EQ(results, std::vector<bool>{c.expected});
        EXPECT_TRUE(toasts().empty());
        EXPECT_FALSE(AdNetworks::isShowing());
        EXPECT_EQ(Time::timeScale(), 1.f) << "the game goes on after the video";
        EXPECT_FALSE(all().IsRewardVideoRequested);
    }
}

TEST_F(AdDispatcherTest, WithNoVideoAnywhereAToastShowsAndNothingIsCalled) {
    struct Case {
        int code;
        const char* toast;
    };
    // The text depends on the network in the slot: AdMob's toast has leading dashes, the other two
    // share the plain one.
    for (const Case& c : {Case{kAdMob, "--------- Video not ready to display"}, Case{kVideo, "Video not ready to display"},
                          Case{kAudience, "Video not ready to display"}}) {
        SCOPED_TRACE(c.code);
        rebuild();
        for (const int code : {kAdMob, kVideo, kAudience}) net(code, false);
        videoRotation({c.code});
        ads().RequestRewardVideo();
        frames(2);
        int calls = 0;
        ads().ShowRewardVideoWithCallback([&](bool) { ++calls; });
        frames(3);
        // No call at all, not even one with false, so a caller cannot count on its callback to
        // learn that no video was there.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_FALSE(all().IsRewardVideoRequested || all().IsVideoNetVideoRequested);
    }
}

TEST_F(AdDispatcherTest, ASecondRequestWhileAVideoShowsShowsNoSecondVideoAndOnlyTheNewCallbackIsCalled) {
    videoRotation({kVideo});
    std::vector<bool> first, second;
    ads().ShowRewardVideoWithCallback([&](bool r) { first.push_back(r); });
    // About a sixth of a second, so the 1 s video is still running when the second request comes.
    frames(10);
    ads().ShowRewardVideoWithCallback([&](bool r) { second.push_back(r); });
    realtime(1.2);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(first.empty());
    // The end of the one video pays the callback held at that moment, which the second request has
    // replaced.
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(AdDispatcherTest, ASlotThatShowsNothingSaysSoAndTheNextRequestUsesTheNextSlot) {
    // Slot 0 holds 1, which has no network behind it. The first request shows the toast before it
    // returns and moves the index to slot 1, where the second request finds the video network.
    videoRotation({1, kVideo});
    std::vector<bool> results;
    ads().ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
    EXPECT_EQ(toasts(), std::vector<std::string>{"Video not ready to display"});
    EXPECT_EQ(ads().AdIndexAtVideoRAdsList, 1);
    ads().ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
    realtime(1.2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ads().AdIndexAtVideoRAdsList, 0) << "round again to the slot that shows nothing";
}

TEST_F(AdDispatcherTest, AFailedShowClearsItsFlagsAndFallsBackOrSaysSo) {
    struct Case {
        const char* name;
        bool audienceLoaded;
        std::vector<bool> results;
        std::vector<std::string> shows, toasts;
    };
    // In both cases AdMob's video opens and then fails. With the Audience Network loaded, its
    // video follows and pays true; without it the toast appears and the callback stays uncalled.
    for (const Case& c : {Case{"to the Audience Network", true, {true}, {"AdMob", "Audience Network"}, {}},
                          Case{"to the toast", false, {}, {"AdMob"}, {"Video not ready to display"}}}) {
        SCOPED_TRACE(c.name);
        rebuild();
        net(kAdMob, true, "failed");
        net(kAudience, c.audienceLoaded);
        videoRotation({kAdMob, kAudience});
        ads().RequestRewardVideo();
        frames(2);
        std::vector<bool> results;
        ads().ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
        // Long enough for the failed video and a full 1 s fallback after it.
        realtime(2.3);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_FALSE(all().IsRewardVideoRequested);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

TEST_F(AdDispatcherTest, AnAdMobVideoThatFailsToLoadIsRetriedOnce) {
    net(kAdMob, false);
    all().RequestAdmobRewardBasedVideo();
    frames(5);
    // The first load and one retry. RequestCount below counts the retry alone, so it is 1 while
    // the loads are 2.
    EXPECT_EQ(loads("AdMob", "rewarded"), 2);
    EXPECT_FALSE(all().IsRequestedAdmobRewardBasedVideo);
    EXPECT_EQ(all().RequestCount, 1);
}

TEST_F(AdDispatcherTest, ShowRewardVideoForCoinsClearsACallbackLeftPending) {
    videoRotation({});  // nothing to show: the first request's callback stays pending
    int old = 0;
    ads().ShowRewardVideoWithCallback([&](bool) { ++old; });
    // Asking for coins drops the callback that is still pending. Left in place, it would be run by
    // the end of a video it did not ask for.
    ads().ShowRewardVideo(100, AdManager::RewardType::Coins);
    // Reports the end by hand, since the empty rotation shows no video. The 100 coins must reach
    // the saved total without the old callback running.
    ads().VideoWatchedSuccessfully(true);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(Prefs::getInt("totalMoney", 0), 100);
}

// ---- interstitials ------------------------------------------------------------------

TEST_F(AdDispatcherTest, AnInterstitialFallsBackInTheOrderOfTheNetworks) {
    struct Case {
        const char* name;
        std::vector<int> rotation;
        bool admob, audience, video;  // fill
        const char* videoOutcome;
        std::vector<std::string> shows;
    };
    // The rotation picks the network tried first and the fills decide which can answer. In the
    // fifth row slot 0 is the video network; it opens and fails, the Audience Network has no fill,
    // so AdMob's ad follows and two shows are listed. The video network appears just in rows whose
    // list holds 3.
    const std::vector<Case> cases = {
        {"AdMob ready", {2}, true, true, true, "completed", {"AdMob"}},
        {"AdMob not, the Audience Network", {2}, false, true, true, "completed", {"Audience Network"}},
        {"neither, the video network in rotation", {2, 3}, false, false, true, "completed", {"Video Network"}},
        {"none", {2, 3}, false, false, false, "completed", {}},
        {"the video network fails, AdMob", {3, 2}, true, false, true, "failed", {"Video Network", "AdMob"}},
        {"the video network fails, the Audience Network", {3}, false, true, true, "failed", {"Video Network", "Audience Network"}},
        {"Audience Network not, AdMob", {4}, true, false, true, "completed", {"AdMob"}},
        {"Audience Network not, the video network", {4, 3}, false, false, true, "completed", {"Video Network"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        net(kAdMob, c.admob);
        net(kAudience, c.audience);
        net(kVideo, c.video, c.videoOutcome);
        // With a start delay, ShowAd() would be held back so early in the run and the rows would
        // show nothing.
        ads().AdStartdelay = 0;
        interstitialRotation(c.rotation);
        // Both of these are loaded whatever the rotation says, so that a fallback has an ad ready
        // when it is needed.
        all().RequestAdmobInterstitial();
        fb().LoadFBInterstitial();
        frames(3);
        ads().ShowAd();
        realtime(2.5);  // any failed video and the fallback after it
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

TEST_F(AdDispatcherTest, AFailedInterstitialLoadSwitchesNetworkOncePerPreload) {
    for (const bool audienceFills : {false, true}) {
        SCOPED_TRACE(audienceFills ? "the Audience Network fills" : "both fail");
        rebuild();
        net(kAdMob, false);
        net(kAudience, audienceFills);
        interstitialRotation({kAdMob, kAudience});
        // Slot 0 is AdMob, whose load fails, so the preload goes on to the Audience Network. When
        // that fails too it must not turn back to AdMob, or two empty networks would keep asking
        // each other; hence one load each.
        ads().RequestAd();
        frames(5);
        EXPECT_EQ(loads("AdMob", "interstitial"), 1);
        EXPECT_EQ(loads("Audience Network", "interstitial"), 1);
        EXPECT_EQ(fb().IsInterstitialLoaded, audienceFills);
        EXPECT_EQ(all().RequestNextAdInFail, 1);
    }
}

TEST_F(AdDispatcherTest, ALateAnswerForAReplacedAdIsIgnored) {
    // The first load will fail after 0.5 s. The second starts at 0.2 s and is due at 0.7 s, so the
    // check at 0.6 s falls between the two answers and the one at 0.9 s after both.
    net(kAdMob, false, "completed", 0.5);
    interstitialRotation({kAdMob, kAudience});
    all().RequestAdmobInterstitial();
    realtime(0.2);
    // Changing the setting does not alter the load already under way: the first still answers with
    // its failure.
    net(kAdMob, true, "completed", 0.5);
    all().RequestAdmobInterstitial();  // the first is still loading: a new one replaces it
    realtime(0.4);                     // the first one's failure arrives
    EXPECT_EQ(all().RequestNextAdInFail, 0) << "no switch of network for an ad that is gone";
    EXPECT_EQ(loads("Audience Network", "interstitial"), 0);
    realtime(0.3);
    EXPECT_TRUE(all().isAdmobInterstitialLoaded());
    EXPECT_EQ(logCount("an answer for a replaced ad is ignored"), 1);
}

TEST_F(AdDispatcherTest, TheStartDelayTheLeastGapAndTheLaunchNumberHoldInterstitialsBack) {
    struct Case {
        const char* name;
        int startFromSession;
        double firstAt, secondAfter;
        std::vector<std::string> shows;
        int slotAfter;
    };
    // The limits are a 60 s start delay and a 90 s gap, with times on either side of them. A
    // held-back ad leaves the slot where it was; a shown one moves it on, so one show ends at slot
    // 1 and two wrap round to 0.
    const std::vector<Case> cases = {
        {"before the start delay", 0, 59, 0, {}, 0},
        {"a second 30 s after the first", 0, 61, 30, {"AdMob"}, 1},
        {"a second 91 s after the first", 0, 61, 91, {"AdMob", "Video Network"}, 0},
        {"launch 1 when ads start at launch 2", 2, 61, 91, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        ads().AdsStartFromSession = c.startFromSession;
        interstitialRotation({kAdMob, kVideo});
        ads().AdDelay = 90;
        ads().AdStartdelay = 60;
        // rebuild() has already used some game time, so this advances by the difference to land on
        // firstAt.
        advance(c.firstAt - Time::time());
        ads().RequestAd();
        frames(2);
        ads().ShowAd();
        // A secondAfter of 0 means the case makes no second attempt.
        if (c.secondAfter > 0) {
            realtime(1.1);
            advance(c.secondAfter);
            ads().ShowAd();
            realtime(1.1);
        }
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(ads().AdIndexAtRAdsList, c.slotAfter);
        // The start delay holds back the show but not the load: at 59 s the ad is loaded and not
        // shown. Too low a launch number stops the load as well.
        EXPECT_EQ(loads("AdMob", "interstitial"), c.startFromSession > 1 ? 0 : 1);
    }
}

TEST_F(AdDispatcherTest, BothRotationsAdvanceSlotBySlotSkippingZero) {
    struct Case {
        std::vector<int> list;
        std::vector<int> slots;  // after the start, then after each turn
    };
    // In {2, 0, 0, 4} the start is slot 0, the next turn steps over two zeros to slot 3, and the
    // one after wraps to 0. In {0, 3} each turn passes the 0 and comes back to slot 1.
    const std::vector<Case> cases = {
        {{1, 2, 3}, {0, 1, 2, 0, 1}},
        {{0, 3}, {1, 1, 1, 1, 1}},
        {{2, 0, 0, 4}, {0, 3, 0, 3, 0}},
        {{0, 0}, {1, 1, 1, 1, 1}},  // only zeros: it stops on a 0 after one pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        rebuild();
        // With nothing to fill, no ad stays open over the following turn. The slots must advance
        // even so.
        for (const int code : {kAdMob, kVideo, kAudience}) net(code, false);
        // A delay or gap would hold ShowAd() back, and a held-back turn does not move the slot.
        ads().AdStartdelay = 0;
        ads().AdDelay = 0;
        ads().RotationAdsList = ads().RotationVideoAdsList = c.list;
        ads().SetInitialAdIndex(false);
        std::vector<int> interstitial{ads().AdIndexAtRAdsList}, video{ads().AdIndexAtVideoRAdsList};
        for (size_t turn = 1; turn < c.slots.size(); ++turn) {
            ads().ShowAd();
            // A null callback is allowed here: the turn is taken and there is nobody to tell.
            ads().ShowRewardVideoWithCallback(nullptr);
            frames(2);
            interstitial.push_back(ads().AdIndexAtRAdsList);
            video.push_back(ads().AdIndexAtVideoRAdsList);
        }
        EXPECT_EQ(interstitial, c.slots);
        EXPECT_EQ(video, c.slots);
        // The count of steps is what ends the search in a list of zeros. If it kept growing from
        // turn to turn, a later search would stop too soon.
        EXPECT_LE(ads().RotationAdCheckCount, static_cast<int>(c.list.size())) << "the step count starts again each turn";
    }
}

TEST_F(AdDispatcherTest, NoAdUnitOrPlacementIdReachesTheLogOrTheEvents) {
    const std::vector<std::pair<const char*, const char*>> ids = {
        {"ads.admob_interstitial_id", "unit-secret-interstitial"}, {"ads.admob_rewarded_id", "unit-secret-rewarded"},
        {"ads.videonetwork_game_id", "game-secret"},             {"ads.videonetwork_rewarded_placement", "placement-secret"},
        {"ads.audience_interstitial_id", "111_secret"},          {"ads.audience_rewarded_id", "222_secret"},
    };
    // Not rebuild(), which would start the components before the ids are set; here they find the
    // ids as they start.
    restart();
    for (const auto& [key, value] : ids) Settings::set(key, value);
    build();
    all().IsFBAdsOn = 1;
    all().InitAdTypes();
    interstitialRotation({kAdMob, kVideo, kAudience});
    videoRotation({kAdMob, kVideo, kAudience});
    ads().AdStartdelay = ads().AdDelay = 0;
    ads().RequestRewardVideo();
    fb().LoadFBInterstitial();
    all().RequestAdmobInterstitial();
    frames(3);
    // Three turns, so both rotations go through their three slots.
    for (int turn = 0; turn < 3; ++turn) {
        ads().ShowAd();
        realtime(1.1);
        ads().ShowRewardVideoWithCallback(nullptr);
        realtime(1.1);
    }
    // Makes sure that ads really ran, at least 4 from the six requests. Without this the searches
    // below could pass on an almost empty log.
    ASSERT_GE(shown().size(), 4u);
    for (const auto& [key, value] : ids) {
        EXPECT_EQ(logCount(value), 0) << key;
        // Searches the event's data as one text, so an id is found in whatever field it sits.
        for (const auto& e : EventLog::since(eventStart_)) EXPECT_EQ(e.data.dump().find(value), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace vt::test
