#pragma once
// Whole-game scenarios: the real app (first scene, ad scheduler, SQLite
// preferences in a temp folder) driven through the automation driver's
// requests, exactly as `vantorra drive` serves them.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Core.h"
#include "support/AppFixture.h"

namespace vt::test {

class Scenario : public AppFixture {
protected:
    // `openFirstScene` false: the scenario sets things up first and opens it itself.
    explicit Scenario(const EngineSetup& setup = {.seed = 2024}, bool openFirstScene = true) : AppFixture(setup) {
        if (!openFirstScene) return;
        EXPECT_TRUE(app().openFirstScene());
        logStart_ = Log::lastSeq();  // what the first scene logs as it opens does not count
    }

    // Plays level n as the level selection page would start it.
    void playLevel(int n, const std::string& scene = "") {
        ok({{"cmd", "statics.set"}, {"class", "LevelSelection"}, {"field", "selectedLevel"}, {"value", n}});
        ok({{"cmd", "load"}, {"scene", scene.empty() ? "Level" + std::to_string(n) : scene}});
    }
    nlohmann::json get(const std::string& path, const std::string& component, const std::string& field) {
        return ok({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    nlohmann::json statics(const std::string& cls) { return ok({{"cmd", "statics"}, {"class", cls}})["fields"]; }
    void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    std::string scene() { return ok({{"cmd", "scene"}})["scene"]; }
    bool active(const std::string& path) {
        const auto found = ok({{"cmd", "find"}, {"path", path}, {"includeInactive", true}})["objects"];
        return !found.empty() && found[0]["active"].get<bool>();
    }
    void pressKey(const std::string& key) {
        ok({{"cmd", "key"}, {"key", key}, {"down", true}});
        ok({{"cmd", "frames"}, {"n", 1}});
        ok({{"cmd", "key"}, {"key", key}, {"down", false}});
        ok({{"cmd", "frames"}, {"n", 1}});
    }
    int prefInt(const std::string& key) {
        return ok({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
    }

    Vector3 positionOf(const std::string& path) {
        const nlohmann::json p = ok({{"cmd", "find"}, {"path", path}})["objects"][0]["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    // Presses the intro's continue button once the intro text is typed.
    void continueIntro() {
        for (int i = 0; i < 40 && !active("IntroCanvas/LevelIntroObjects/ContinueButton"); ++i) advance(0.5);
        ok({{"cmd", "click"}, {"path", "IntroCanvas/LevelIntroObjects/ContinueButton"}});
    }
    void reachArea(int n) {
        ok({{"cmd", "until"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "currentArea"}, {"atLeast", n}, {"timeout", 60}});
    }
    // Takes down one standing enemy of the area through its own death (a
    // soldier) or blow-up (a tank), which count the kill and check the
    // target; returns the coins it is worth. Enemies left standing would
    // go on shooting at the helicopter.
    int kill(int area) {
        const std::string group = "Areas/Area" + std::to_string(area) + "/";
        for (const char* tag : {"Enemy", "TankAi"}) {
            const nlohmann::json found = ok({{"cmd", "find"}, {"tag", tag}})["objects"];
            for (const nlohmann::json& o : found) {
                const std::string path = o["path"];
                if (path.rfind(group, 0) != 0) continue;
                if (std::string(tag) == "Enemy") {
                    ok({{"cmd", "call"}, {"path", path}, {"component", "DamageManager"}, {"operation", "Dead"}, {"args", {0}}});
                    return 100;
                }
                ok({{"cmd", "call"}, {"path", path}, {"component", "Hit_Tank"}, {"operation", "BlastObject"},
                    {"args", nlohmann::json::array()}});
                return 200;
            }
        }
        ADD_FAILURE() << "no enemy left standing in area " << area;
        return 0;
    }
    // Meets every area's target of a level laid out in "Areas/AreaN"; the
    // level is won (the completion page opens five seconds later).
    void clearEveryArea() {
        const nlohmann::json targets = get("GameManager", "GameManager", "allTargetsList");
        for (int area = 1; area <= static_cast<int>(targets.size()); ++area) {
            reachArea(area);
            for (int k = 0; k < targets[static_cast<size_t>(area - 1)].get<int>(); ++k) kill(area);
        }
    }
};

}  // namespace vt::test
