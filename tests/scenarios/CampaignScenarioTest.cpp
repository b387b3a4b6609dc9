// The campaign player headless through the real app: from a fresh data
// folder through the first start and the first tutorial; for a player past
// the tutorials through the pages, the gun shop (a gun bought) and the first
// level; a lost level is played again; the video gun offer is taken; and a
// level the build lacks ends the run with its name.

#include <algorithm>
#include <chrono>
#include <fstream>

#include "ScenarioSupport.h"
#include "app/Campaign.h"
#include "game/progress/DateTimeText.h"

namespace vt::test {
namespace {

using nlohmann::json;

CampaignResult runCampaignFor(Engine& engine, int lastLevel, std::vector<json>& lines) {
    CampaignOptions o;
    o.lastLevel = lastLevel;
    o.pilot.maxSeconds = 300;
    Campaign campaign([&engine] {
        engine.runFrame();
        return true;
    }, o, [&lines](const CampaignLine& line) { lines.push_back(line.toJson()); });
    return campaign.run();
}

// `want` appear in `pages` in this order (others may come between).
bool campaignPassed(const std::vector<std::string>& pages, const std::vector<std::string>& want) {
    auto at = pages.begin();
    for (const std::string& w : want) {
        at = std::find(at, pages.end(), w);
        if (at == pages.end()) return false;
        ++at;
    }
    return true;
}

void expectLineShape(const json& line) {
    for (const char* key : {"level", "outcome", "seconds", "kills", "head_shots", "health", "coins", "stars", "gun"})
        EXPECT_TRUE(line.contains(key)) << key << " in " << line.dump();
}

class CampaignScenario : public Scenario {
protected:
    CampaignScenario() { Settings::set("network_available", true); }  // the refill and offer videos
    ~CampaignScenario() override { Settings::clear(); }
    void pastTheTutorials() {
        ok({{"cmd", "prefs.set"}, {"key", "IsGotWelcomeGift"}, {"type", "text"}, {"value", "true"}});
        ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
    }
    std::vector<json> lines_;
};

TEST_F(CampaignScenario, FromAFreshDataFolderThroughTheFirstStartAndTheFirstTutorial) {
    const CampaignResult r = runCampaignFor(app().engine(), 1, lines_);
    EXPECT_TRUE(campaignPassed(r.pages, {"Start", "Menu", "Loading", "TutorialHelp1"})) << json(r.pages).dump();
    EXPECT_EQ(prefInt("totalMoney") >= 0, true);
    EXPECT_TRUE(ok({{"cmd", "prefs.get"}, {"key", "IsGotWelcomeGift"}, {"type", "text"}})["exists"].get<bool>())
        << "the welcome page was accepted";
    ASSERT_GE(lines_.size(), 1u);
    expectLineShape(lines_[0]);
    EXPECT_EQ(lines_[0]["level"], "TutorialHelp1");
    EXPECT_EQ(lines_[0]["outcome"], "won") << lines_[0].dump();
    EXPECT_GT(lines_[0]["kills"].get<int>(), 0);
    if (!SceneManager::sceneExists("TutorialHelp2")) {
        // Until the second tutorial ships the way on ends there, and says so.
        EXPECT_FALSE(r.complete);
        EXPECT_NE(r.error.find("'TutorialHelp2'"), std::string::npos) << r.error;
        EXPECT_EQ(lines_.size(), 1u);
        return;
    }
    EXPECT_TRUE(r.complete) << r.error;
    EXPECT_TRUE(campaignPassed(r.pages, {"TutorialHelp1", "Loading", "TutorialHelp2", "TutorialLevelComplete", "LevelSelection",
                                         "GunSelection", "Loading", "Level1", "LevelCompleted"}))
        << json(r.pages).dump();
    EXPECT_EQ(prefInt("playedTutorial"), 1);
}

TEST_F(CampaignScenario, PastTheTutorialsItBuysAGunRefillsByVideoWinsTheFirstLevelAndClaimsTheGift) {
    pastTheTutorials();
    ok({{"cmd", "prefs.set"}, {"key", "totalMoney"}, {"type", "int"}, {"value", 2000}});
    // One energy, and neither the refill countdown nor the menu's bonuses due: the refill video it is.
    ok({{"cmd", "prefs.set"}, {"key", "energyAssignKey"}, {"type", "int"}, {"value", 1}});
    ok({{"cmd", "prefs.set"}, {"key", "NoOfEnergies"}, {"type", "int"}, {"value", 1}});
    const std::string notDue = formatDateTime(std::chrono::system_clock::now() + std::chrono::minutes(20));
    for (const char* countdown : {"CurrentLive", "Bonus5Minute", "Bonus1NextTime"})
        ok({{"cmd", "prefs.set"}, {"key", countdown}, {"type", "text"}, {"value", notDue}});
    // The free gift's countdown ran out before the level: its gift comes over the completion page.
    ok({{"cmd", "statics.set"}, {"class", "FreeGiftTimer"}, {"field", "FreeGiftWon"}, {"value", true}});
    const CampaignResult r = runCampaignFor(app().engine(), 1, lines_);
    ASSERT_TRUE(r.complete) << r.error << " " << json(r.pages).dump();
    EXPECT_TRUE(campaignPassed(r.pages, {"Menu", "LevelSelection", "GunSelection", "Loading", "Level1", "LevelCompleted"}))
        << json(r.pages).dump();
    ASSERT_EQ(lines_.size(), 1u);
    const json& l = lines_[0];
    expectLineShape(l);
    EXPECT_EQ(l["level"], 1);
    EXPECT_EQ(l["outcome"], "won") << l.dump();
    EXPECT_GE(l["stars"].get<int>(), 1);
    EXPECT_EQ(prefInt("level1stars"), l["stars"].get<int>());
    EXPECT_GT(l["health"].get<int>(), 0);
    EXPECT_GT(l["kills"].get<int>(), 0);
    // The tutorial reward (500) lifts 2000 to where the next gun (1500) leaves a refill (1000) in hand.
    EXPECT_EQ(l["gun"], 1);
    EXPECT_EQ(prefInt("currentGunSelected"), 1);
    EXPECT_EQ(prefInt("rewardClaimed"), 1);
    EXPECT_EQ(l["balance"], 2000 + 500 - 1500 + l["coins"].get<int>());
    EXPECT_EQ(prefInt("unlockLevels"), 2);
    EXPECT_EQ(prefInt("NoOfEnergies"), 1 + 1 - 2 + 1) << "one refill video, the level's cost and the win's energy";
    const json s = r.summaryJson();
    EXPECT_EQ(s["summary"], true);
    EXPECT_EQ(s["levels_won"], 1);
    EXPECT_EQ(s["retries"], 0);
    EXPECT_EQ(s["coins"], prefInt("totalMoney"));
    EXPECT_GT(s["game_seconds"].get<double>(), l["seconds"].get<double>());
    const int gift = s["coins"].get<int>() - l["balance"].get<int>();
    EXPECT_TRUE(gift >= 50 && gift <= 195 && gift % 5 == 0) << "the claimed gift: " << gift;
    EXPECT_EQ(statics("FreeGiftTimer")["FreeGiftWon"], false);
}

TEST_F(CampaignScenario, ALostLevelIsPlayedAgainFromTheShopAndEndlessLossesEndTheRun) {
    pastTheTutorials();
    CampaignOptions o;
    o.lastLevel = 1;
    o.maxTries = 2;
    o.pilot.holdFire = true;
    o.pilot.maxSeconds = 300;
    Engine& engine = app().engine();
    Campaign campaign([&engine] {
        engine.runFrame();
        return true;
    }, o, [this](const CampaignLine& line) { lines_.push_back(line.toJson()); });
    const CampaignResult r = campaign.run();
    EXPECT_FALSE(r.complete);
    EXPECT_NE(r.error.find("level 1 was lost 2 times"), std::string::npos) << r.error;
    ASSERT_EQ(lines_.size(), 2u);
    for (const json& l : lines_) {
        EXPECT_EQ(l["outcome"], "lost");
        EXPECT_EQ(l["health"], 0);
        EXPECT_EQ(l["stars"], 0);
    }
    EXPECT_EQ(r.retries, 1);
    EXPECT_TRUE(campaignPassed(r.pages, {"Level1", "LevelFailed", "LevelSelection", "GunSelection", "Loading", "Level1", "LevelFailed"}))
        << json(r.pages).dump();
}

// The shipped assets with one level left out of the build.
std::filesystem::path campaignAssetsWithout(const std::string& left, const TempDir& dir) {
    namespace fs = std::filesystem;
    const fs::path real = VANTORRA_ASSETS_DIR;
    if (fs::exists(dir / "scenes")) return dir.path();  // made for an earlier test of this process
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename().string());
    fs::create_directory(dir / "scenes");
    for (const auto& e : fs::directory_iterator(real / "scenes")) {
        const std::string name = e.path().filename().string();
        if (name != left + ".json" && name != "build.json") fs::create_symlink(e.path(), dir / "scenes" / name);
    }
    std::ifstream in(real / "scenes" / "build.json");
    json build = json::parse(in);
    json kept = json::array();
    for (const json& s : build["scenes"])
        if (s != left) kept.push_back(s);
    build["scenes"] = kept;
    std::ofstream(dir / "scenes" / "build.json") << build.dump();
    return dir.path();
}

class CampaignGapScenario : public AppFixture {
protected:
    CampaignGapScenario() : AppFixture({.assetsDir = campaignAssetsWithout("Level2", assets_), .seed = 2024}) {
        Settings::set("network_available", true);
        EXPECT_TRUE(app().openFirstScene());
    }
    ~CampaignGapScenario() override { Settings::clear(); }
    int prefInt(const std::string& key) { return ok({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}})["value"].get<int>(); }
    bool active(const std::string& path) {
        const json found = ok({{"cmd", "find"}, {"path", path}, {"includeInactive", true}})["objects"];
        return !found.empty() && found[0]["active"].get<bool>();
    }
    static inline TempDir assets_{"vantorra-campaign-assets"};
};

TEST_F(CampaignGapScenario, TheVideoGunOfferIsTakenAndALevelTheBuildLacksEndsTheRunWithItsName) {
    ok({{"cmd", "prefs.set"}, {"key", "IsGotWelcomeGift"}, {"type", "text"}, {"value", "true"}});
    ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
    // After level 1 the scheduler offers a gun for a video.
    ok({{"cmd", "set"}, {"path", "AdManager"}, {"component", "AdManager"}, {"field", "Watchvideoupgradelevelcomplete"}, {"value", {1}}});
    std::vector<json> lines;
    const CampaignResult r = runCampaignFor(app().engine(), 20, lines);
    EXPECT_FALSE(r.complete);
    EXPECT_NE(r.error.find("'Level2'"), std::string::npos) << r.error;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[0]["outcome"], "won");
    EXPECT_EQ(lines[0]["gun"], 0) << "the 500-coin reward buys no gun yet";
    EXPECT_EQ(r.pages.back(), "LevelSelection") << json(r.pages).dump();
    EXPECT_EQ(r.summaryJson()["levels_won"], 1);
    // The offer's video was watched: gun 1 owned and equipped, no coins paid for it.
    EXPECT_EQ(ok({{"cmd", "prefs.get"}, {"key", "UnlockedGuns"}, {"type", "text"}})["value"], "11000000") << json(r.pages).dump();
    EXPECT_EQ(prefInt("currentGunSelected"), 1);
    EXPECT_EQ(prefInt("totalMoney"), r.coins);
    EXPECT_FALSE(active("AdManager/UpgradeOffer"));
}

}  // namespace
}  // namespace vt::test
