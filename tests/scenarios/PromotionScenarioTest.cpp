// Through the driver with a served document: the daily reward on the menu,
// claimed, and not offered again in the run; a level won and the rate pop-up
// after it, rated; the more-games page opened and closed.

#include <chrono>
#include <filesystem>

#include "ScenarioSupport.h"
#include "game/progress/pages/PromoPopUps.h"
#include "platform/net/NetSystem.h"
#include "platform/prefs/Prefs.h"
#include "promo/AdManager.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/MoreGamesHandler.h"
#include "promo/XMLLoadHandler.h"
#include "support/LoopbackServer.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class PromotionScenario : public Scenario {
protected:
    PromotionScenario() : Scenario({.seed = 59}, false) {}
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
    int coins() { return Prefs::getInt("totalMoney", 0); }
    std::string scene() { return ok({{"cmd", "scene"}})["scene"]; }
    // The menu's house ad comes first and covers the page; the player closes it.
    void closeHouseAd() {
        for (int i = 0; i < 120 && !AdManager::instance->IsMenuadloaded; ++i) ok({{"cmd", "frames"}, {"n", 1}});
        if (AdManager::instance->IsMenuadloaded && MenuAdPageHandler::instance) MenuAdPageHandler::instance->Close();
        ok({{"cmd", "frames"}, {"n", 2}});
    }
};

TEST_F(PromotionScenario, DailyRewardOnTheMenuThenTheRatePopUpAfterAWinThenMoreGames) {
    LoopbackServer server(fs::path(VANTORRA_ASSETS_DIR).parent_path().string() + "/tools/serve_remote.py",
                          {"--control", "--root", (fs::path(VANTORRA_ASSETS_DIR) / "remote").string()});
    Settings::set("remote_config_url", server.url("/"));
    Settings::set("network_available", true);
    ok({{"cmd", "prefs.set"}, {"key", "IsGotWelcomeGift"}, {"type", "text"}, {"value", "true"}});
    ok({{"cmd", "prefs.set"}, {"key", "SessionCount"}, {"type", "int"}, {"value", 1}});  // the second launch
    ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
    ASSERT_TRUE(app().openFirstScene());
    ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance && XMLLoadHandler::Instance->IsXmlDataLoaded; }));
    ASSERT_TRUE(pumpUntil([] { return MoreGamesHandler::instance && MoreGamesHandler::instance->IsCreatedMGList; }));
    ASSERT_TRUE(pumpUntil([this] { return scene() == "Menu"; }));

    // The daily reward opens on the menu; its claim button comes after 3 s,
    // counted only once the house ad over it is closed.
    ASSERT_TRUE(pumpUntil([] { return Dailyrewardscript::Obj && Dailyrewardscript::Obj->Popupopened; }));
    closeHouseAd();
    advance(3.2);
    int before = coins();
    const std::string variant = Dailyrewardscript::Obj->Rewardpopuptypes[0]->activeSelf() ? "Variant1" : "Variant2";
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/DailyRewardPopUp/" + variant + "/ClaimButton"}});
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_FALSE(Dailyrewardscript::Obj->gameObject().activeSelf());
    // Once per run: the menu again offers it no more.
    ok({{"cmd", "load"}, {"scene", "Menu"}});
    advance(4);
    EXPECT_FALSE(Dailyrewardscript::Obj->gameObject().activeSelf());

    // A win at a level the document lists for rating: the level asks, the pop-up comes.
    AdManager& ads = *AdManager::instance;
    ASSERT_EQ(ads.RatingPopInLevels.front(), 3);
    playLevel(3);
    continueIntro();
    clearEveryArea();
    advance(ads.PopUpDelayTime + 0.5);
    ASSERT_TRUE(RatePopHandler::instance->gameObject().activeSelf());
    EXPECT_FALSE(statics("GameManager")["isLevelComplete"].get<bool>()) << "the level waits for the offer";
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/RatePopUp/Panel/Star5"}});
    before = coins();
    const uint64_t mark = EventLog::lastSeq();
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/RatePopUp/Panel/RateButton"}});
    EXPECT_EQ(urlsOpened(mark), std::vector<std::string>{"market://details?id=com.vantorra.gunner3d"});
    EXPECT_EQ(Prefs::getString("IsRated", ""), "true");
    EXPECT_TRUE(statics("GameManager")["isLevelComplete"].get<bool>()) << "rated: the level completes";
    advance(2.2);
    EXPECT_EQ(coins(), before + ads.RateCoins);
    for (int i = 0; i < 100 && scene() != "LevelCompleted"; ++i) advance(0.1);
    EXPECT_EQ(scene(), "LevelCompleted");

    // The more-games page shows an entry, and closes.
    if (CoinsClaimPopHandler::instance->gameObject().activeSelf()) CoinsClaimPopHandler::instance->Close();
    ads.ShowLCMoreGames();
    ASSERT_TRUE(MoreGamesHandler::instance->gameObject().activeSelf());
    ok({{"cmd", "click"}, {"path", "AdManager/Canvasobj/MoreGamesPage/Panel/CloseButton"}});
    EXPECT_FALSE(MoreGamesHandler::instance->gameObject().activeSelf());
}

}  // namespace
}  // namespace vt::test
