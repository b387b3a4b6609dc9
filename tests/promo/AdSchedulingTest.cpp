// The scheduler in the first scene: page rules from the built-in defaults and
// from a document served over loopback HTTP, the house-ad page, and the menu
// opening for a house-ad picture that arrives late.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/NetSystem.h"
#include "platform/prefs/Prefs.h"
#include "promo/AdManager.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/XMLLoadHandler.h"
#include "support/RemoteServerTest.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

std::string sampleText(const std::string& name) { return readWholeFile(remoteSamples() / name); }

class AdSchedulingTest : public RemoteServerTest {
public:  // the case tables reach in
    // The sample documents in this test's folder, the common one changed by `edit`.
    void serveSamples(const std::function<std::string(std::string)>& edit = nullptr) {
        // The base class puts every sample in place first, so the edited common document written
        // next replaces the plain one. The address is set last, before the tests load the scene
        // whose loader reads it.
        RemoteServerTest::serveSamples();
        if (edit) serve("allcomman.xml", edit(sampleText("allcomman.xml")));
        Settings::set("remote_config_url", base());
    }
    AdManager& ads() { return *AdManager::instance; }
    int houseAdsOpened() const { return static_cast<int>(events("ads.houseAd.open").size()); }
    void pressBack() {
        Input::injectKey("back", true);
        frames(1);
        Input::injectKey("back", false);
        frames(2);
    }
    // Real-time frames (the house ad pauses the game).
    void realtime(double seconds) { frames(static_cast<int64_t>(seconds * 60 + 0.5)); }
};

TEST_F(AdSchedulingTest, ThePageRulesComeFromTheDefaultsOrTheDocument) {
    using P = AdManager::PageType;
    struct Case {
        const char* source;
        const char* pages;  // the document's AdIn pages; null: no document
        // Which pages schedule a pre-load (Menu, InGame) and a show (the others).
        bool menu, lvlSelection, upgrade, inGame, lc, lf, preLf;
    };
    // In the AdIn list, slots 2, 3 and 5 decide lvlSelection, upgrade and preLf, and slot 4
    // decides lc and lf together: 1_0_3_0_5_0 gives upgrade and preLf only. Slot 1 is 1 in all
    // three rows, yet Menu expects its pre-load only when a document was read.
    const std::vector<Case> cases = {
        {"built-in defaults 1_0_0_4_0_6", nullptr, false, false, false, true, true, true, false},
        {"document, every page on", "1_2_3_4_5_6", true, true, true, true, true, true, true},
        {"document 1_0_3_0_5_0", "1_0_3_0_5_0", true, false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        restart();
        Settings::set("network_available", true);
        Prefs::setString("IsGotWelcomeGift", "true");
        if (c.pages) {
            serveSamples([&](std::string doc) {
                const std::string from = "pages=\"1_2_3_4_5_6\"";
                return doc.replace(doc.find(from), from.size(), std::string("pages=\"") + c.pages + "\"");
            });
        }
        ASSERT_TRUE(engine_->loadSceneNow("Start"));
        if (c.pages) {
            // The rules are asked for right below, so the document must be applied by now; without
            // this wait the row would test the built-in defaults.
            ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance->IsXmlDataLoaded; }));
        }
        const std::vector<std::pair<P, bool>> pages = {{P::Menu, c.menu}, {P::LvlSelection, c.lvlSelection},
                                                       {P::Upgrade, c.upgrade}, {P::InGame, c.inGame},
                                                       {P::LC, c.lc}, {P::LF, c.lf}, {P::PreLF, c.preLf}};
        for (const auto& [page, expected] : pages) {
            SCOPED_TRACE(static_cast<int>(page));
            // Drops what the scene or the page before has scheduled. A ShowAd left over from
            // LvlSelection would otherwise still be pending when Upgrade is checked and would pass
            // for its own.
            ads().cancelInvoke();
            ads().LastAdShownTime = Time::timeAsDouble();  // inside the gap: a pre-load waits, visibly
            ads().RunActions(page, 3, 0);
            const bool preload = page == P::Menu || page == P::InGame;
            // Only the pending call is looked at. No frame runs between RunActions and this check,
            // so nothing scheduled can have fired and gone.
            EXPECT_EQ(ads().isInvoking(preload ? "RequestAdWithDelay" : "ShowAd"), expected);
        }
    }
}

TEST_F(AdSchedulingTest, ALateHouseAdPictureOpensTheMenuOnArrivalAndTheHouseAdShowsOnce) {
    serveSamples();
    // The hold comes before the scene load, because the loader asks for the picture as soon as the
    // category document names it.
    ASSERT_EQ(command("hold " + path("pictures/houseads_skyracer.png")), "held");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance->IsXmlDataLoaded; }));
    advance(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start") << "waiting for the picture";
    ASSERT_EQ(command("release " + path("pictures/houseads_skyracer.png")), "released");
    ASSERT_TRUE(pumpUntil([] { return SceneManager::activeSceneName() == "Menu"; }));
    // At 8 seconds the menu opens even without a picture, so an earlier time shows that the
    // arrival opened it.
    EXPECT_LT(Time::time(), 8.0);

    // 1.2 seconds become 72 frames (72.5 cut to a whole number). Counting frames matters because
    // game time stands still once the house ad is up.
    realtime(1.2);  // the page's own delay
    EXPECT_EQ(houseAdsOpened(), 1);
    EXPECT_TRUE(ads().IsMenuadloaded);
    EXPECT_EQ(Time::timeScale(), 0.f) << "the game is paused under the house ad";
    pressBack();
    EXPECT_FALSE(ads().IsMenuadloaded);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << "the press closed the house ad only";

    SceneManager::loadScene("Menu");  // the menu again in the same run
    // 120 frames, well over the 72 that were enough for the first house ad. The count covers the
    // whole run, so it must stay at 1.
    realtime(2);
    EXPECT_EQ(houseAdsOpened(), 1) << "once per run on the menu";
}

TEST_F(AdSchedulingTest, TheHouseAdPageOpensItsLinkThroughTheUrlCheckAndClosesByItsControl) {
    struct Case {
        const char* name;
        std::vector<std::string> links;
        bool tapPicture;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"a store link", {"market://details?id=com.vantorra.skyracer"}, true, {"market://details?id=com.vantorra.skyracer"}},
        {"a script link is refused", {"javascript:alert(1)"}, true, {}},
        {"the list has lost the entry", {}, true, {}},
        {"the close control", {"https://vantorra.example/x"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // With the network off no document is fetched, so nothing overwrites the lists set by hand
        // below.
        Settings::set("network_available", false);
        Prefs::setString("IsGotWelcomeGift", "true");
        ASSERT_TRUE(engine_->loadSceneNow("Start"));
        frames(2);
        ads().MenuAdTextures = {"houseAd"};
        // Stands in the list only while the page is being opened. It never appears in an expected
        // result, so a row fails if the page remembers the link from then instead of reading it at
        // the tap.
        ads().MenuAdLinkTo = {"https://vantorra.example/placeholder"};
        ads().CurrentMenuAdIndex = 0;
        ads().MenuAdInPages = {1, 1, 0, 0, 0};
        ads().RunActions(AdManager::PageType::LvlSelection, 0, 0);
        ads().MenuAdLinkTo = c.links;  // replaced while the page opens
        realtime(1.2);
        ASSERT_EQ(houseAdsOpened(), 1);
        if (c.tapPicture) {
            tapButton("AdManager/Canvasobj/MenuAdPage/Content/Picture");
        } else {
            realtime(3);  // the close control has grown in
            tapButton("AdManager/Canvasobj/MenuAdPage/Content/Picture/CloseBtn");
        }
        std::vector<std::string> opened;
        for (const auto& e : events("url.open")) opened.push_back(e.data["url"]);
        EXPECT_EQ(opened, c.opened);
        // Holds for every row: a refused link or an empty list opens nothing, but the tap still
        // closes the page and lets game time run again.
        EXPECT_FALSE(ads().IsMenuadloaded);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

}  // namespace
}  // namespace vt::test
