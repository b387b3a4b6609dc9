// The settings page in the whole game: the sensitivity chosen there is what
// the turret of the next level reads, and the links reach the scheduler.

#include <string>
#include <vector>

#include "scenarios/ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

class SettingsInTheGame : public Scenario {
protected:
    // A frame runs after each click, so one press is handled before the next arrives.
    void press(const std::string& button, int times) {
        for (int i = 0; i < times; ++i) {
            ok({{"cmd", "click"}, {"path", "PageCanvas/SettingsPanel/" + button}});
            ok({{"cmd", "frames"}, {"n", 1}});
        }
    }
};

TEST_F(SettingsInTheGame, TheTurretOfTheNextLevelAimsAtTheChosenSensitivity) {
    struct Case {
        const char* button;
        int presses;
        double stored;
        double turret;
    };
    // The cases build on each other, as the position is kept between them. The first goes from 4
    // to 7 and stores 6, the second from 7 to 1 and stores 0.1, the third from 1 to 2 and stores
    // 1.
    const std::vector<Case> cases = {
        {"PlusButton", 3, 6, 4},     // 4 -> 7
        {"MinusButton", 6, 0.1, 0.3},  // down to 1
        {"PlusButton", 1, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses));
        // Loaded again for each case, because playLevel() has left the settings page.
        ok({{"cmd", "load"}, {"scene", "Settings"}});
        advance(0.5);
        press(c.button, c.presses);
        // Compared with a tolerance because the value is stored as a float: 0.1f read back as a
        // double is not exactly 0.1.
        EXPECT_NEAR(ok({{"cmd", "prefs.get"}, {"key", "sensitivity"}, {"type", "float"}})["value"].get<double>(), c.stored, 1e-6);
        playLevel(1);
        advance(0.5);
        // The turret does not use the stored number as it is: 6 becomes 4, 0.1 becomes 0.3 and 1
        // becomes 0.5, the same on both axes.
        EXPECT_NEAR(get("Helicopter/Turret", "RotationController", "sensitivityX").get<double>(), c.turret, 1e-6);
        EXPECT_NEAR(get("Helicopter/Turret", "RotationController", "sensitivityY").get<double>(), c.turret, 1e-6);
    }
}

TEST_F(SettingsInTheGame, TheLinksOpenTheTermsAndThePrivacyPolicy) {
    ok({{"cmd", "load"}, {"scene", "Settings"}});
    advance(0.5);
    // Taken after the page has loaded, so only links opened by the two clicks are counted.
    const uint64_t mark = EventLog::lastSeq();
    ok({{"cmd", "click"}, {"path", "PageCanvas/SettingsPanel/TermsButton"}});
    ok({{"cmd", "click"}, {"path", "PageCanvas/SettingsPanel/PrivacyButton"}});
    ok({{"cmd", "frames"}, {"n", 2}});
    std::vector<std::string> opened;
    for (const Event& e : EventLog::since(mark))
        if (e.kind == "url.open") opened.push_back(e.data["url"]);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://vantorra.example/terms", "https://vantorra.example/privacy"}));
    EXPECT_EQ(logCount("cannot be opened"), 0);
}

}  // namespace
}  // namespace vt::test
