// The first-start welcome page in the real first scene: it opens instead of
// the menu, pays its gift once per install and keeps returning until the
// player accepts.

#include "game/progress/pages/WelcomePageHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

constexpr const char* kWelcomeClaim = "AdManager/WelcomePage/Panel/ClaimButton";
constexpr const char* kWelcomeAccept = "AdManager/WelcomePage/Panel/AcceptButton";

class WelcomePageTest : public AppFixture {
protected:
    WelcomePageTest() : AppFixture({.seed = 31}) { EXPECT_TRUE(app().openFirstScene()); }

    // A new app over the same data folder: the next launch on this install.
    void relaunch() {
        driver_.reset();
        app_.reset();
        app_ = makeApp(gameAppOptions({.seed = 31}, dataDir()));
        driver_ = std::make_unique<Driver>(*app_);
        EXPECT_TRUE(app().openFirstScene());
    }
    void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    std::string scene() { return ok({{"cmd", "scene"}})["scene"]; }
    bool pageShown() { return WelcomePageHandler::instance && WelcomePageHandler::instance->gameObject().activeInHierarchy(); }
    bool claimEnabled() { return WelcomePageHandler::instance->ClaimBtn->interactable; }
    int coins() { return Prefs::getInt("totalMoney", 0); }
};

TEST_F(WelcomePageTest, WelcomeFirstStartShowsThePageAndTheGiftIsPaidOnceUntilAcceptOpensTheMenu) {
    advance(1);
    EXPECT_EQ(scene(), "Start") << "the welcome page opens instead of the menu";
    ASSERT_TRUE(pageShown());
    EXPECT_TRUE(claimEnabled());
    const std::string amount = WelcomePageHandler::instance->giftText->text;
    EXPECT_EQ(amount, "+" + std::to_string(AdManager::instance->WelcomeGiftReward) + " COINS");

    const int before = coins();
    ok({{"cmd", "click"}, {"path", kWelcomeClaim}});
    EXPECT_EQ(coins(), before + AdManager::instance->WelcomeGiftReward);
    EXPECT_TRUE(Prefs::hasKey("WelcomeGiftClaimed"));

    // The page returns (it was not accepted) with the gift gone.
    advance(1);
    EXPECT_EQ(scene(), "Start");
    ASSERT_TRUE(pageShown());
    EXPECT_FALSE(claimEnabled());
    EXPECT_EQ(WelcomePageHandler::instance->ClaimBtn->getComponentInChildren<Text>(true)->text, "CLAIMED");
    EXPECT_FALSE(ask({{"cmd", "click"}, {"path", kWelcomeClaim}}).value("ok", true)) << "the button takes no press";
    WelcomePageHandler::instance->claimBtnClick();  // however it is reached
    EXPECT_EQ(coins(), before + AdManager::instance->WelcomeGiftReward);

    advance(1);
    ok({{"cmd", "click"}, {"path", kWelcomeAccept}});
    EXPECT_EQ(Prefs::getString("IsGotWelcomeGift", ""), "true");
    advance(9);  // no house ad can come: the menu opens after the scheduler's fallback wait
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FALSE(pageShown());
}

TEST_F(WelcomePageTest, WelcomeARestartAfterAClaimDoesNotPayAgain) {
    advance(1);
    const int before = coins();
    ok({{"cmd", "click"}, {"path", kWelcomeClaim}});
    const int paid = coins();
    EXPECT_GT(paid, before);

    relaunch();
    advance(1);
    EXPECT_EQ(scene(), "Start") << "not accepted yet: the page comes back";
    ASSERT_TRUE(pageShown());
    EXPECT_FALSE(claimEnabled()) << "the claim of the earlier launch counts";
    WelcomePageHandler::instance->claimBtnClick();
    EXPECT_EQ(coins(), paid);

    WelcomePageHandler::instance->Acceptbuttonclicked();
    relaunch();
    advance(9);
    EXPECT_EQ(scene(), "Menu") << "an accepted page never opens again";
}

TEST_F(WelcomePageTest, WelcomeLinksExitAndTheBackKey) {
    advance(1);
    const uint64_t mark = EventLog::lastSeq();
    WelcomePageHandler::instance->Termsbuttonclicked();
    WelcomePageHandler::instance->Privacypolicyclicked();
    std::vector<std::string> urls;
    for (const Event& e : EventLog::since(mark))
        if (e.kind == "url.open") urls.push_back(e.data["url"]);
    EXPECT_EQ(urls, (std::vector<std::string>{"https://vantorra.example/terms", "https://vantorra.example/privacy"}));

    // The back key takes the press and the page comes back: only accepting ends it.
    ok({{"cmd", "key"}, {"key", "back"}, {"down", true}});
    ok({{"cmd", "frames"}, {"n", 1}});
    ok({{"cmd", "key"}, {"key", "back"}, {"down", false}});
    advance(0.5);
    EXPECT_EQ(scene(), "Start");
    EXPECT_TRUE(pageShown());

    WelcomePageHandler::instance->Closeappclicked();
    bool sent = false;
    for (const Event& e : EventLog::since(mark)) sent = sent || (e.kind == "analytics.send" && e.data["event"] == "CloseApp");
    EXPECT_TRUE(sent);
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace vt::test
