// The rate, share, follow, daily-reward and coin pop-ups in the real first
// scene: what each pays, exactly once, and what it opens.

#include <climits>

#include "game/progress/pages/PromoPopUps.h"
#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;
using Desc = AdManager::RewardDescType;
using Kind = AdManager::RewardType;

// Runs the app from its first scene and drives it by commands. seq_ marks a place in the event
// log: since and opened report only what came after it, so a test moves it forward just before the
// step it checks.
class PromoPopUpsTest : public AppFixture {
protected:
    PromoPopUpsTest() : AppFixture({.seed = 43}) {
        Prefs::setString("IsGotWelcomeGift", "true");  // a returning player
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(app().openFirstScene());
        AdManager::instance->RotationVideoAdsList = {3};
        AdManager::instance->SetInitialAdIndex(false);
        advance(0.5);
        // Taken last, so events from start-up are not counted as a test's own.
        seq_ = EventLog::lastSeq();
    }
    // Settings are reached statically and outlive the fixture, so without this one test's network
    // or package id would carry over to the next.
    ~PromoPopUpsTest() override { Settings::clear(); }

    void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    // Runs a number of frames at 60 to the second and drops any part frame: 1.5 s is 90 frames.
    // The tests use it where a simulated video has to load or play.
    void realtime(double seconds) { ok({{"cmd", "frames"}, {"n", static_cast<int>(seconds * 60)}}); }
    AdManager& ads() { return *AdManager::instance; }
    int coins() { return Prefs::getInt("totalMoney", 0); }
    // A null reference counts as not shown, and so does an active object under a hidden parent.
    static bool shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    CoinsClaimPopHandler& coinPop() { return *CoinsClaimPopHandler::instance; }
    std::vector<json> since(const std::string& kind) { return eventData(seq_, kind); }
    std::vector<std::string> opened() { return urlsOpened(seq_); }
    void video(const char* outcome) {
        // The waits in the tests rest on these figures: 0.3 s of frames covers the 0.1 s latency,
        // and 1.5 s covers the video's single second.
        Settings::set("ads.videonetwork", json{{"fill", true}, {"latency_s", 0.1}, {"outcome", outcome}, {"length_s", 1}});
    }
    uint64_t seq_ = 0;
};

TEST_F(PromoPopUpsTest, RatingWithFourOrMoreStarsOpensTheStorePageAndPaysOnceAfterItsDelay) {
    // Three stars lead to the thank-you button, with no store page and no coins even though
    // RateCoins is 50. Five stars with RateCoins at 0 still open the store page, but bring no coin
    // pop-up.
    struct Case { int stars; int rateCoins; bool rateButton; int paid; };
    for (const Case& c : {Case{3, 50, false, 0}, Case{4, 50, true, 50}, Case{5, 0, true, 0}, Case{5, 75, true, 75}}) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, " << c.rateCoins << " coins");
        seq_ = EventLog::lastSeq();
        // The case before leaves the player marked as rated, and a rated player gets no pop-up.
        Prefs::deleteKey("IsRated");
        ads().RateCoins = c.rateCoins;
        int called = 0;
        ads().RatingPopInLevels = {2};
        Settings::set("network_available", true);
        // Level 2 is in the list set above, so the pop-up is due, but only after PopUpDelayTime;
        // the callback waits until the player has answered.
        ads().ShowRatePopWithCallback(2, [&] { ++called; });
        advance(ads().PopUpDelayTime + 0.1);
        RatePopHandler& rate = *RatePopHandler::instance;
        ASSERT_TRUE(shown(&rate));
        rate.StarClick(c.stars);
        EXPECT_EQ(shown(rate.RateBtn), c.rateButton);
        EXPECT_EQ(shown(rate.ThankYouBtn), !c.rateButton);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown(rate.FillStars[static_cast<size_t>(i)]), i < c.stars);
        const int before = coins();
        // Both buttons mark the player as rated, call back once and close the pop-up; they differ
        // in the store page and the coins.
        if (c.rateButton) rate.RateClick();
        else rate.ThankYouClick();
        EXPECT_EQ(Prefs::getString("IsRated", ""), "true");
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(shown(&rate));
        EXPECT_EQ(opened(), c.rateButton ? std::vector<std::string>{"market://details?id=com.vantorra.gunner3d"}
                                         : std::vector<std::string>{});
        // 1.9 s and then 2.1 s after the press bracket the payment's 2 s delay.
        advance(1.9);
        EXPECT_EQ(coins(), before) << "not before its delay";
        advance(0.2);
        EXPECT_EQ(coins(), before + c.paid);
        EXPECT_EQ(shown(&coinPop()), c.paid > 0);
        if (c.paid > 0) {
            EXPECT_EQ(coinPop().Desc->text, "Thank you for Rating!");
            EXPECT_EQ(coinPop().RewardDesc->text, "Your reward " + std::to_string(c.paid) + " Coins");
        }
        // Closed so that the next case does not find this pop-up still showing.
        coinPop().Close();
        // Rated: a second win calls back at once, without a pop-up or coins.
        int again = 0;
        ads().ShowRatePopWithCallback(2, [&] { ++again; });
        // No time passes between the call and this check, so the callback must run inside the
        // call.
        EXPECT_EQ(again, 1);
        // Long enough for both the pop-up delay and a payment's 2 s, so a late one of either kind
        // would show.
        advance(ads().PopUpDelayTime + 2.5);
        EXPECT_FALSE(shown(&rate));
        EXPECT_EQ(coins(), before + c.paid);
    }
}

TEST_F(PromoPopUpsTest, CoinCreditsSaturateAndNothingOrADebitPaysNothing) {
    // A sum past the int range stops at the top: INT_MAX - 5 plus 100 gives INT_MAX and does not
    // wrap. Amounts of 0 and -50 leave the balance at 10 and show nothing. The welcome gift and
    // the second-video reward are credited without a pop-up.
    struct Case { int balance; int amount; Kind kind; int after; bool popUp; };
    for (const Case& c : {Case{10, 100, Kind::Coins, 110, true}, Case{10, 0, Kind::Coins, 10, false},
                          Case{10, -50, Kind::Coins, 10, false}, Case{INT_MAX - 5, 100, Kind::Coins, INT_MAX, true},
                          Case{10, 500, Kind::WelcomeGift, 510, false}, Case{10, 40, Kind::WatchVideoAgain, 50, false}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.amount);
        // Closed first, so the pop-up check below speaks for this credit alone.
        coinPop().Close();
        Prefs::setInt("totalMoney", c.balance);
        IAPCallbacksHandler::instance->AddCoins(c.amount, Desc::Sharing, c.kind);
        EXPECT_EQ(coins(), c.after);
        EXPECT_EQ(shown(&coinPop()), c.popUp);
        if (c.popUp) { EXPECT_EQ(coinPop().Desc->text, "Thank you for Sharing!"); }
    }
}

TEST_F(PromoPopUpsTest, TheCoinPopUpsWatchVideoButtonPaysOnceForAVideoWatchedToTheEnd) {
    ads().RewardToWatchAnotherVideo = 150;
    struct Case { const char* outcome; int paid; };
    for (const Case& c : {Case{"skipped", 0}, Case{"completed", 150}}) {
        SCOPED_TRACE(c.outcome);
        // Set ahead of the request, so that the video being fetched has this case's outcome.
        video(c.outcome);
        ads().RequestRewardVideo();
        realtime(0.3);
        coinPop().Close();
        // Brings up the pop-up that holds the watch button. Its 40 coins are already in the
        // balance read below, so only the video's own payment is measured.
        IAPCallbacksHandler::instance->AddCoins(40, Desc::Sharing, Kind::Coins);
        advance(0.5);
        const int before = coins();
        seq_ = EventLog::lastSeq();
        ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/CoinsPopUp/Panel/WatchButton"}});
        ASSERT_EQ(since("ads.show").size(), 1u) << "a real video from the simulated network";
        realtime(1.5);  // it plays to its end
        EXPECT_EQ(coins(), before + c.paid);
        EXPECT_EQ(shown(&coinPop()), c.paid == 0) << "a video that does not pay leaves the pop-up open";
        std::vector<std::string> toasts;
        for (const json& t : since("toast")) toasts.push_back(t["text"]);
        // The two toasts differ only in the capital C, and both must appear, in this order.
        const std::vector<std::string> said{"150 coins added successfully", "150 Coins added successfully"};
        EXPECT_EQ(toasts, c.paid ? said : std::vector<std::string>{});
        // Time for a repeated payment or a second pop-up to show itself.
        realtime(3);
        EXPECT_EQ(coins(), before + c.paid) << "once";
        EXPECT_EQ(shown(&coinPop()), c.paid == 0) << "no second pop-up for the extra coins";
    }
}

TEST_F(PromoPopUpsTest, AVideoWithoutCallbackPaysOnlyForCoins) {
    struct Case { Kind kind; bool rewarded; int paid; };
    // Payment needs both the Coins kind and a rewarded video. DoubleCoins and Resume pay nothing
    // here even when rewarded, since no callback is there to act on them.
    for (const Case& c : {Case{Kind::Coins, true, 120}, Case{Kind::Coins, false, 0}, Case{Kind::DoubleCoins, true, 0},
                          Case{Kind::Resume, true, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        coinPop().Close();
        const int before = coins();
        ads().VideoRewardCoins = 120;
        ads().VideoRewardType = c.kind;
        ads().VideoWatchedSuccessfully(c.rewarded);
        EXPECT_EQ(coins(), before + c.paid);
        EXPECT_EQ(shown(&coinPop()), c.paid > 0);
        if (c.paid > 0) { EXPECT_EQ(coinPop().Desc->text, "Thank you for Watching!"); }
    }
}

TEST_F(PromoPopUpsTest, SharingSendsOnlyAWebLinkAndPaysOnce) {
    // A web address is passed on as it is; a javascript: one is replaced by the game's store page.
    // The player is paid in either case.
    struct Case { const char* url; const char* shared; };
    for (const Case& c : {Case{"https://vantorra.example/play", "https://vantorra.example/play"},
                          Case{"javascript:alert(1)", "https://play.google.com/store/apps/details?id=com.vantorra.gunner3d"},
                          Case{"", "https://play.google.com/store/apps/details?id=com.vantorra.gunner3d"}}) {
        SCOPED_TRACE(c.url);
        seq_ = EventLog::lastSeq();
        coinPop().Close();
        // Puts the player back to not having shared, since the case before sets this flag.
        Prefs::deleteKey("IsFBShared");
        ads().ShareUrl = c.url;
        ads().ShareCoins = 30;
        SharePopHandler& share = *SharePopHandler::instance;
        ASSERT_TRUE(share.Open());
        const int before = coins();
        share.ShareClick();
        EXPECT_FALSE(shown(&share));
        EXPECT_EQ(Prefs::getString("IsFBShared", ""), "true");
        const auto calls = since("webview.native");
        // Guards the index below and shows that one press makes one native call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["method"], "FBShare");
        EXPECT_EQ(calls[0]["args"], json::array({c.shared}));
        advance(2.1);
        EXPECT_EQ(coins(), before + 30);
        EXPECT_EQ(coinPop().Desc->text, "Thank you for Sharing!");
    }
}

// Leaving the completion page of a sharing level offers the share pop-up,
// online, until the player has shared.
TEST_F(PromoPopUpsTest, TheShareOfferComesAfterItsLevelsUntilThePlayerHasShared) {
    ads().SharingPopInLevels = {5};
    ads().ShareCoins = 30;
    SharePopHandler& share = *SharePopHandler::instance;
    // The order matters: the fourth case repeats the third and differs only in that the player has
    // shared by then. The first two fail on the level and on the network.
    struct Case { const char* name; bool online; int level; bool offered; };
    for (const Case& c : {Case{"another level", true, 4, false}, Case{"offline", false, 5, false}, Case{"its level", true, 5, true},
                          Case{"shared: never again", true, 5, false}}) {
        SCOPED_TRACE(c.name);
        Settings::set("network_available", c.online);
        ads().RunActions(AdManager::PageType::LC, c.level, 0);
        // Just past the pop-up delay, so a missing offer means it was refused and not merely late.
        advance(ads().PopUpDelayTime + 0.1);
        EXPECT_EQ(shown(&share), c.offered);
        // Only the case that gets the offer goes on to share, which is what sets up the last one.
        if (!c.offered) continue;
        const int before = coins();
        share.ShareClick();
        advance(2.1);
        EXPECT_EQ(coins(), before + 30);
        coinPop().Close();
    }
}

// The package identifier is a setting: whatever it holds stays inside the
// link's id value.
TEST_F(PromoPopUpsTest, ThePackageIdIsEscapedIntoTheRatingAndSharingLinks) {
    // Holds characters with a meaning in a link: a bare & would begin another parameter and a bare
    // # would end the query. Escaped, & becomes %26, = becomes %3D, the space %20 and # %23.
    Settings::set("package_id", "com.vantorra.gunner3d&referrer=x y#z");
    const std::string escaped = "com.vantorra.gunner3d%26referrer%3Dx%20y%23z";
    RatePopHandler& rate = *RatePopHandler::instance;
    ASSERT_TRUE(rate.Open());
    rate.StarClick(5);
    rate.RateClick();
    EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=" + escaped});
    ads().ShareUrl = "";
    // Calls the share directly; both links must carry the same escaped id.
    ads().FacebookShare(0);
    const auto calls = since("webview.native");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["args"], json::array({"https://play.google.com/store/apps/details?id=" + escaped}));
}

TEST_F(PromoPopUpsTest, TheMenusFollowPanelOffersTheNextUnusedServiceAndEachPaysOnlyTheFirstTime) {
    ok({{"cmd", "load"}, {"scene", "Menu"}});
    ok({{"cmd", "frames"}, {"n", 2}});
    GameObject& panel = *GameObject::find("PageCanvas/FollowPanel");
    SocialBtnsController& follow = *panel.getComponent<SocialBtnsController>();
    const Ref<GameObject> buttons[] = {follow.FacebookBtn, follow.YoutubeBtn, follow.TwitterBtn, follow.InstagramBtn};
    const char* used[] = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
    // Writes all four flags and the stored index first, then switches the panel off and on,
    // because it picks its button when it is enabled.
    const auto reopen = [&](int stored, const std::vector<int>& usedOnes) {
        for (int s = 0; s < 4; ++s) Prefs::setString(used[s], "false");
        for (int s : usedOnes) Prefs::setString(used[s], "true");
        Prefs::setInt("ScocialBtnType", stored);
        panel.setActive(false);
        panel.setActive(true);
    };
    // The search begins at the stored service, passes over used ones and wraps round: stored 2
    // with 2 and 3 used gives 0, and 1 is stored as next. An index outside 0 to 3 counts as 0, so
    // -4 with 0 used gives 1 and then 2. A shownButton of -1 means that no service is left.
    struct Case { int stored; std::vector<int> usedOnes; int shownButton; int next; };
    for (const Case& c : {Case{0, {}, 0, 1}, Case{3, {3}, 0, 1}, Case{2, {2, 3}, 0, 1}, Case{1, {0}, 1, 2},
                          Case{9, {}, 0, 1}, Case{-4, {0}, 1, 2}, Case{0, {0, 1, 2, 3}, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        reopen(c.stored, c.usedOnes);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(shown(buttons[s]), s == c.shownButton) << "button " << s;
        EXPECT_EQ(follow.IsFoundPossibility, c.shownButton >= 0);
        // With no button shown the stored index is not checked, so the last case's next value has
        // no effect.
        if (c.shownButton >= 0) { EXPECT_EQ(Prefs::getInt("ScocialBtnType", -1), c.next); }
    }

    // A player taps each service in turn: its page opens, and its coins come once, after 2 s.
    reopen(0, {});
    struct Service { const char* button; const char* page; int coins; const Ref<Text>& amount; };
    const Service services[] = {{"FacebookBtn", "https://www.facebook.com/vantorragames", follow.FBRewardCoins, follow.FBCoinsTxt},
                                {"YoutubeBtn", "https://www.youtube.com/@vantorragames", follow.YoutubeRewardCoins, follow.YoutubeCoinsTxt},
                                {"TwitterBtn", "https://twitter.com/vantorragames", follow.TwitterRewardCoins, follow.TwitterCoinsTxt},
                                {"InstagramBtn", "https://www.instagram.com/vantorragames", follow.InstagramRewardCoins, follow.InstagramCoinsTxt}};
    for (int s = 0; s < 4; ++s) {
        const Service& service = services[s];
        SCOPED_TRACE(service.button);
        ASSERT_GT(service.coins, 0);
        EXPECT_EQ(service.amount->text, std::to_string(service.coins));
        seq_ = EventLog::lastSeq();
        const int before = coins();
        ok({{"cmd", "click"}, {"path", std::string("PageCanvas/FollowPanel/") + service.button + "/Face"}});
        EXPECT_EQ(opened(), std::vector<std::string>{service.page});
        // The flag is set at the tap, before the coins arrive, so the panel can move on at once.
        EXPECT_EQ(Prefs::getString(used[s], ""), "true");
        // After the last service s + 1 is 4, which matches no button, so all four must be hidden.
        for (int b = 0; b < 4; ++b) EXPECT_EQ(shown(buttons[b]), b == s + 1) << "the next unused service appears";
        // The same 2 s delay as for a rating, bracketed at 1.9 s and 2.1 s.
        advance(1.9);
        EXPECT_EQ(coins(), before);
        advance(0.2);
        EXPECT_EQ(coins(), before + service.coins);
        EXPECT_EQ(coinPop().Desc->text, "Thank you for Sharing!");
        coinPop().Close();
    }
    EXPECT_FALSE(follow.IsFoundPossibility);
    // Followed already: the page opens again, but pays nothing.
    const int before = coins();
    // Goes past the hidden button to the operation itself, with the used flag already set by the
    // first tap.
    ads().FBLike(follow.FBRewardCoins);
    advance(2.1);
    EXPECT_EQ(coins(), before);
    EXPECT_FALSE(shown(&coinPop()));
}

TEST_F(PromoPopUpsTest, TheMenusRateButtonOpensTheRatePopUpAndIsUsedUpOnceRated) {
    // A null star means the pop-up is closed without a choice, which leaves the button usable.
    // Three stars use it up just as five do, although they open no store page.
    struct Case { const char* name; const char* star; const char* button; bool usableAfter; };
    for (const Case& c : {Case{"closed without rating", nullptr, "CloseButton", true}, Case{"three stars", "Star3", "ThankYouButton", false},
                          Case{"five stars", "Star5", "RateButton", false}}) {
        SCOPED_TRACE(c.name);
        Prefs::deleteKey("IsRated");
        ok({{"cmd", "load"}, {"scene", "Menu"}});
        ok({{"cmd", "frames"}, {"n", 2}});
        // Taken from the menu just loaded; after the next load the button is looked up again.
        RateBtnHandler& rateButton = *GameObject::find("PageCanvas/RateBtn")->getComponent<RateBtnHandler>();
        const Button& face = *GameObject::find("PageCanvas/RateBtn/Face")->getComponent<Button>();
        const CanvasGroup& group = *rateButton.getComponent<CanvasGroup>();
        EXPECT_TRUE(face.interactable);
        ok({{"cmd", "click"}, {"path", "PageCanvas/RateBtn/Face"}});
        ASSERT_TRUE(shown(RatePopHandler::instance.get()));
        advance(0.5);  // slid in
        if (c.star) ok({{"cmd", "click"}, {"path", std::string("AdManager/Canvasobj/RatePopUp/Panel/") + c.star}});
        ok({{"cmd", "click"}, {"path", std::string("AdManager/Canvasobj/RatePopUp/Panel/") + c.button}});
        EXPECT_FALSE(shown(RatePopHandler::instance.get()));
        // No time passes after the click, so the menu's button must follow the rating without a
        // reload.
        EXPECT_EQ(face.interactable, c.usableAfter) << "at once";
        EXPECT_FLOAT_EQ(group.alpha(), c.usableAfter ? 1.0f : 0.4f) << "greyed when used up";
        // Waits out the payment's 2 s, so a coin pop-up that a rating brings is closed here and
        // not left over the next menu.
        advance(2.1);
        coinPop().Close();
        // The next visit of the menu starts the same way.
        ok({{"cmd", "load"}, {"scene", "Menu"}});
        ok({{"cmd", "frames"}, {"n", 2}});
        EXPECT_EQ(GameObject::find("PageCanvas/RateBtn/Face")->getComponent<Button>()->interactable, c.usableAfter);
    }
}

TEST_F(PromoPopUpsTest, TheDailyRewardRotatesItsLayoutsAndPaysExactlyOnce) {
    Dailyrewardscript& daily = *Dailyrewardscript::Obj;
    const int variants = static_cast<int>(daily.Rewardpopuptypes.size());
    ASSERT_GE(variants, 2);
    // A stored layout this page does not have reads as the first.
    struct Case { int stored; int shownVariant; };
    // Opening stores the index after the shown one, wrapped to the number of layouts: with two,
    // showing 1 stores 0. Both the number just past the end and -3 show layout 0 and store 1.
    for (const Case& c : {Case{1, 1}, Case{variants, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        daily.Popuptype = c.stored;
        // Cleared first, so the true value below is the work of this opening.
        ads().Sessionpopupopened = false;
        ASSERT_TRUE(daily.Open());
        for (int v = 0; v < variants; ++v) EXPECT_EQ(shown(daily.Rewardpopuptypes[static_cast<size_t>(v)]), v == c.shownVariant);
        EXPECT_EQ(Prefs::getInt("Dailyrewardpopup", -1), (c.shownVariant + 1) % variants);
        EXPECT_TRUE(ads().Sessionpopupopened);
        // A claim closes the pop-up, which gives the next case a fresh opening.
        daily.ClaimRewardbuttonfunction();
    }
    // The claim buttons come after 3 s; a claim pays 1000 once, a rewarded video 2000, a skipped one nothing.
    ASSERT_TRUE(daily.Open());
    // The steps bracket the 3 s: no claim button at 2.9 s, and the first one there at 3.1 s.
    advance(2.9);
    for (const Ref<GameObject>& b : daily.Allclaimsbuttons) EXPECT_FALSE(b->activeSelf());
    advance(0.2);
    EXPECT_TRUE(daily.Allclaimsbuttons[0]->activeSelf());
    int before = coins();
    daily.ClaimRewardbuttonfunction();
    // Called twice in a row, as by a double tap: the balance may rise by 1000 only once.
    daily.ClaimRewardbuttonfunction();
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_FALSE(shown(&daily));

    struct Video { const char* outcome; int paid; };
    for (const Video& v : {Video{"skipped", 0}, Video{"completed", 2000}}) {
        SCOPED_TRACE(v.outcome);
        video(v.outcome);
        ads().RequestRewardVideo();
        realtime(0.3);
        // The skipped case leaves the pop-up showing, so in the completed case Open is called on
        // one that is already open and must still succeed.
        ASSERT_TRUE(daily.Open());
        before = coins();
        daily.Watchvideorewardbuttonfunction();
        realtime(2);
        EXPECT_EQ(coins(), before + v.paid);
        // A skipped video pays nothing and keeps the pop-up, so the player can still claim; a paid
        // one closes it.
        EXPECT_EQ(shown(&daily), v.paid == 0);
    }
}

}  // namespace
}  // namespace vt::test
