// Every level scene the build lists ("Level<N>") and the tutorials it has:
// the autopilot wins each headless at a fixed seed with the gun the campaign
// has by then, and does not win it holding its fire (a level is lost to the
// enemies' guns; a tutorial's enemies do no harm, so it just never ends).
// A scene added to the build list is played here without a change.

#include <array>
#include <fstream>
#include <regex>

#include "ScenarioSupport.h"
#include "app/Autopilot.h"
#include "support/Sanitizers.h"

namespace vt::test {
namespace {

using nlohmann::json;

// The gun the campaign has equipped when it reaches each level (index = level).
constexpr std::array<int, 21> kCampaignGun = {
    0,                             // (no level 0)
    0, 1, 2, 2, 3, 3, 4, 4, 4, 4,  // levels 1-10
    6, 6, 6, 6, 7, 7, 7, 7, 7, 7,  // levels 11-20
};
constexpr double kEveryLevelMaxSeconds = 600;
constexpr double kTutorialHoldFireSeconds = 40;  // long past the first area's arrival

struct EveryLevelCase {
    std::string scene;
    int level = 0;     // LevelN; 0 for a tutorial
    int tutorial = 0;  // TutorialHelpN
};

void PrintTo(const EveryLevelCase& c, std::ostream* os) { *os << c.scene; }

std::vector<EveryLevelCase> everyLevelScenes() {
    std::ifstream in(std::string(VANTORRA_ASSETS_DIR) + "/scenes/build.json");
    std::vector<EveryLevelCase> cases;
    if (!in) return cases;
    const json build = json::parse(in, nullptr, false);
    if (!build.is_object() || !build.contains("scenes")) return cases;
    static const std::regex levelName(R"(Level([1-9][0-9]?))"), tutorialName(R"(TutorialHelp([12]))");
    for (const json& s : build["scenes"]) {
        if (!s.is_string()) continue;
        const std::string name = s;
        std::smatch m;
        if (std::regex_match(name, m, levelName)) cases.push_back({name, std::stoi(m[1]), 0});
        else if (std::regex_match(name, m, tutorialName)) cases.push_back({name, 0, std::stoi(m[1])});
    }
    std::sort(cases.begin(), cases.end(), [](const EveryLevelCase& a, const EveryLevelCase& b) {
        return std::pair(a.level, a.tutorial) < std::pair(b.level, b.tutorial);
    });
    return cases;
}

class EveryLevelAutopilot : public Scenario, public ::testing::WithParamInterface<EveryLevelCase> {
protected:
    void SetUp() override {
#if VT_UNDER_ASAN
        // A level played under the sanitizers takes seconds, and these are
        // two per level: they run in the release pass; the autopilot's own
        // tests cover its code here.
        GTEST_SKIP() << "every level is played in the release pass";
#endif
    }
    LevelReport playIt(bool holdFire) {
        const EveryLevelCase& c = GetParam();
        int gun = -1;  // a tutorial hands out its own gun
        if (c.level > 0) {
            if (static_cast<size_t>(c.level) < kCampaignGun.size()) gun = kCampaignGun[static_cast<size_t>(c.level)];
            else ADD_FAILURE() << "kCampaignGun has no gun for " << c.scene;
        }
        if (gun >= 0) equipGunAsShop(gun);
        playLevel(c.level, c.scene);  // opens at once: the gun is chosen before
        if (gun >= 0 && gun != 5) {   // the launcher is never a level's default gun
            EXPECT_EQ(get("Helicopter/Turret/AllPlayerGuns", "CurrentGunHandling", "defaultGun"), gun)
                << c.scene << " holds the gun the shop stored";
        }
        AutopilotOptions o;
        o.holdFire = holdFire;
        o.maxSeconds = holdFire && c.tutorial ? kTutorialHoldFireSeconds : kEveryLevelMaxSeconds;
        Engine& e = engine();
        Autopilot pilot([&e] {
            e.runFrame();
            return true;
        }, o);
        return c.tutorial ? pilot.playTutorial(c.tutorial) : pilot.play(c.level);
    }
    int killsNeeded() {
        int n = 0;
        for (const json& t : get("GameManager", "GameManager", "allTargetsList")) n += t.get<int>();
        return n;
    }
};

TEST_P(EveryLevelAutopilot, WinsWithTheCampaignGun) {
    const EveryLevelCase& c = GetParam();
    const LevelReport r = playIt(false);
    ASSERT_EQ(r.outcome, "won") << c.scene << ": " << r.toJson().dump();
    EXPECT_TRUE(statics("GameManager")["isLevelComplete"].get<bool>()) << c.scene;
    if (c.tutorial) {
        EXPECT_EQ(scene(), c.scene);
        EXPECT_TRUE(active("TutorialPopups/TutorialComplete" + std::to_string(c.tutorial)));
        EXPECT_GE(r.kills, killsNeeded());
    } else {
        EXPECT_TRUE(scene() == "LevelCompleted" || (c.level >= 20 && scene() != c.scene)) << scene();
        EXPECT_GT(r.kills, 0);
        EXPECT_GT(r.health, 0);
    }
}

TEST_P(EveryLevelAutopilot, DoesNotWinHoldingFire) {
    const EveryLevelCase& c = GetParam();
    const LevelReport r = playIt(true);
    EXPECT_EQ(r.kills, 0) << r.toJson().dump();
    if (c.tutorial) {
        EXPECT_EQ(r.outcome, "timeout") << r.toJson().dump();
        EXPECT_FALSE(active("TutorialPopups/TutorialComplete" + std::to_string(c.tutorial)));
    } else {
        EXPECT_EQ(r.outcome, "lost") << r.toJson().dump();
        EXPECT_EQ(scene(), "LevelFailed");
    }
}

INSTANTIATE_TEST_SUITE_P(BuildList, EveryLevelAutopilot, ::testing::ValuesIn(everyLevelScenes()),
                         [](const ::testing::TestParamInfo<EveryLevelCase>& info) { return info.param.scene; });

// The list above comes from the build list; an unreadable one would silently
// test nothing.
TEST(EveryLevelAutopilotList, TheBuildListNamesTheFirstLevelAndTheFirstTutorial) {
    const std::vector<EveryLevelCase> cases = everyLevelScenes();
    const auto has = [&](const std::string& name) {
        return std::any_of(cases.begin(), cases.end(), [&](const EveryLevelCase& c) { return c.scene == name; });
    };
    EXPECT_TRUE(has("Level1"));
    EXPECT_TRUE(has("TutorialHelp1"));
    EXPECT_FALSE(has("LevelSelection"));
    EXPECT_FALSE(has("LevelCompleted"));
}

}  // namespace
}  // namespace vt::test
