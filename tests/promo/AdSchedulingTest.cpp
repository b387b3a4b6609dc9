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
#include "support/GameTest.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRemoteSamples = fs::path(VANTORRA_ASSETS_DIR) / "remote";

std::string sampleText(const std::string& name) {
    std::ifstream in(kRemoteSamples / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AdSchedulingTest : public GameTest {
public:  // the case tables reach in
    AdSchedulingTest() {
        Settings::set("network_available", true);
        Prefs::setString("IsGotWelcomeGift", "true");  // a returning player
        folder_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    ~AdSchedulingTest() override { Settings::clear(); }

    static void SetUpTestSuite() {
        root_ = new TempDir("vantorra-ads");
        server_ = new LoopbackServer(fs::path(VANTORRA_ASSETS_DIR).parent_path().string() + "/tools/serve_remote.py",
                                     {"--control", "--root", root_->path().string()});
    }
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
        server_ = nullptr;
        root_ = nullptr;
    }

    // The sample documents in this test's folder, the common one changed by `edit`.
    void serveSamples(const std::function<std::string(std::string)>& edit = nullptr) {
        const fs::path dir = root_->path() / folder_;
        fs::create_directories(dir);
        fs::copy(kRemoteSamples, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (edit) std::ofstream(dir / "allcomman.xml", std::ios::binary) << edit(sampleText("allcomman.xml"));
        Settings::set("remote_config_url", server_->url("/" + folder_ + "/"));
    }
    std::string path(const std::string& name) const { return "/" + folder_ + "/" + name; }
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        HttpClient& client = NetSystem::get().client();
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (client.inFlight() > 0) client.wait(std::chrono::milliseconds(20));
            frame();
        }
        return true;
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

    static inline TempDir* root_ = nullptr;
    static inline LoopbackServer* server_ = nullptr;
    std::string folder_;
};

TEST_F(AdSchedulingTest, ThePageRulesComeFromTheDefaultsOrTheDocument) {
    using P = AdManager::PageType;
    struct Case {
        const char* source;
        const char* pages;  // the document's AdIn pages; null: no document
        // Which pages schedule a pre-load (Menu, InGame) and a show (the others).
        bool menu, lvlSelection, upgrade, inGame, lc, lf, preLf;
    };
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
            ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance->IsXmlDataLoaded; }));
        }
        const std::vector<std::pair<P, bool>> pages = {{P::Menu, c.menu}, {P::LvlSelection, c.lvlSelection},
                                                       {P::Upgrade, c.upgrade}, {P::InGame, c.inGame},
                                                       {P::LC, c.lc}, {P::LF, c.lf}, {P::PreLF, c.preLf}};
        for (const auto& [page, expected] : pages) {
            SCOPED_TRACE(static_cast<int>(page));
            ads().cancelInvoke();
            ads().LastAdShownTime = Time::timeAsDouble();  // inside the gap: a pre-load waits, visibly
            ads().RunActions(page, 3, 0);
            const bool preload = page == P::Menu || page == P::InGame;
            EXPECT_EQ(ads().isInvoking(preload ? "RequestAdWithDelay" : "ShowAd"), expected);
        }
    }
}

TEST_F(AdSchedulingTest, ALateHouseAdPictureOpensTheMenuOnArrivalAndTheHouseAdShowsOnce) {
    serveSamples();
    ASSERT_EQ(server_->command("hold " + path("pictures/houseads_skyracer.png")), "held");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance->IsXmlDataLoaded; }));
    advance(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start") << "waiting for the picture";
    ASSERT_EQ(server_->command("release " + path("pictures/houseads_skyracer.png")), "released");
    ASSERT_TRUE(pumpUntil([] { return SceneManager::activeSceneName() == "Menu"; }));
    EXPECT_LT(Time::time(), 8.0);

    realtime(1.2);  // the page's own delay
    EXPECT_EQ(houseAdsOpened(), 1);
    EXPECT_TRUE(ads().IsMenuadloaded);
    EXPECT_EQ(Time::timeScale(), 0.f) << "the game is paused under the house ad";
    pressBack();
    EXPECT_FALSE(ads().IsMenuadloaded);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << "the press closed the house ad only";

    SceneManager::loadScene("Menu");  // the menu again in the same run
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
        Settings::set("network_available", false);
        Prefs::setString("IsGotWelcomeGift", "true");
        ASSERT_TRUE(engine_->loadSceneNow("Start"));
        frames(2);
        ads().MenuAdTextures = {"houseAd"};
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
        EXPECT_FALSE(ads().IsMenuadloaded);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

}  // namespace
}  // namespace vt::test
