// Through the driver with a served document: the daily reward on the menu,
// claimed; a level won and the rate pop-up after it; the more-games page
// opened and closed.

#include <chrono>
#include <filesystem>

#include "game/progress/pages/PromoPopUps.h"
#include "platform/net/NetSystem.h"
#include "platform/prefs/Prefs.h"
#include "promo/AdManager.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/MoreGamesHandler.h"
#include "promo/XMLLoadHandler.h"
#include "support/AppFixture.h"
#include "support/LoopbackServer.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class PromotionScenario : public AppFixture {
protected:
    PromotionScenario() : AppFixture({.seed = 59}) {}
    ~PromotionScenario() override { Settings::clear(); }
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        HttpClient& client = NetSystem::get().client();
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (client.inFlight() > 0) client.wait(std::chrono::milliseconds(20));
            ok({{"cmd", "frames"}, {"n", 1}});
        }
        return true;
    }
    void advance(double s) { ok({{"cmd", "advance"}, {"seconds", s}}); }
    int coins() { return Prefs::getInt("totalMoney", 0); }
};

TEST_F(PromotionScenario, DailyRewardOnTheMenuThenTheRatePopUpAfterAWinThenMoreGames) {
    LoopbackServer server(fs::path(VANTORRA_ASSETS_DIR).parent_path().string() + "/tools/serve_remote.py",
                          {"--control", "--root", (fs::path(VANTORRA_ASSETS_DIR) / "remote").string()});
    Settings::set("remote_config_url", server.url("/"));
    Settings::set("network_available", true);
    ok({{"cmd", "prefs.set"}, {"key", "IsGotWelcomeGift"}, {"type", "text"}, {"value", "true"}});
    ok({{"cmd", "prefs.set"}, {"key", "SessionCount"}, {"type", "int"}, {"value", 1}});  // the second launch
    ASSERT_TRUE(app().openFirstScene());
    ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance && XMLLoadHandler::Instance->IsXmlDataLoaded; }));
    ASSERT_TRUE(pumpUntil([] { return MoreGamesHandler::instance && MoreGamesHandler::instance->IsCreatedMGList; }));
    ASSERT_TRUE(pumpUntil([this] { return ok({{"cmd", "scene"}})["scene"] == "Menu"; }));

    // The daily reward opens on the menu; its claim button comes after 3 s.
    ASSERT_TRUE(pumpUntil([] { return Dailyrewardscript::Obj && Dailyrewardscript::Obj->Popupopened; }));
    // The menu's house ad covers it first; its claim buttons wait for the ad to close.
    for (int i = 0; i < 120 && !AdManager::instance->IsMenuadloaded; ++i) ok({{"cmd", "frames"}, {"n", 1}});
    if (AdManager::instance->IsMenuadloaded && MenuAdPageHandler::instance) MenuAdPageHandler::instance->Close();
    ok({{"cmd", "frames"}, {"n", 2}});
    advance(3.2);
    int before = coins();
    const std::string variant = Dailyrewardscript::Obj->Rewardpopuptypes[0]->activeSelf() ? "Variant1" : "Variant2";
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/DailyRewardPopUp/" + variant + "/ClaimButton"}});
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_FALSE(Dailyrewardscript::Obj->gameObject().activeSelf());

    // A win at a level the document lists for rating: the completion page asks, the pop-up comes.
    AdManager& ads = *AdManager::instance;
    ASSERT_FALSE(ads.RatingPopInLevels.empty());
    const int level = ads.RatingPopInLevels.front();
    int calledBack = 0;
    ads.RunActions(AdManager::PageType::LC, level, 0);
    ads.ShowRatePopWithCallback(level, [&] { ++calledBack; });
    advance(ads.PopUpDelayTime + 0.5);
    ASSERT_TRUE(RatePopHandler::instance->gameObject().activeSelf());
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/RatePopUp/Panel/Star5"}});
    before = coins();
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/RatePopUp/Panel/RateButton"}});
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(Prefs::getString("IsRated", ""), "true");
    advance(2.2);
    EXPECT_EQ(coins(), before + ads.RateCoins);

    // The more-games page shows an entry, and closes.
    if (CoinsClaimPopHandler::instance->gameObject().activeSelf()) CoinsClaimPopHandler::instance->Close();
    ads.ShowLCMoreGames();
    ASSERT_TRUE(MoreGamesHandler::instance->gameObject().activeSelf());
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/MoreGamesPage/Panel/CloseButton"}});
    EXPECT_FALSE(MoreGamesHandler::instance->gameObject().activeSelf());
}

}  // namespace
}  // namespace vt::test
