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
    Scenario() : AppFixture({.seed = 2024}) {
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
};

}  // namespace vt::test
