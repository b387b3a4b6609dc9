#pragma once
// Whole-game scenarios: the real app (first scene, ad scheduler, SQLite
// preferences in a temp folder) driven through the automation driver's
// requests, exactly as `vantorra drive` serves them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/Driver.h"
#include "platform/core/Core.h"

namespace vt::test {

class Scenario : public ::testing::Test {
protected:
    Scenario() {
        Log::setStderrLevel(LogLevel::Error);
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("vantorra-scenario-" + std::to_string(rd()) + std::to_string(rd()));
        AppOptions o;
        o.dataDir = dir_;
        o.seed = 2024;
        app_ = std::make_unique<GameApp>(o);
        EXPECT_TRUE(app_->openFirstScene());
        driver_ = std::make_unique<Driver>(*app_);
        logStart_ = Log::lastSeq();
    }
    ~Scenario() override {
        driver_.reset();
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        Log::setStderrLevel(LogLevel::Info);
    }

    nlohmann::json ask(const nlohmann::json& request) { return driver_->handle(request); }
    nlohmann::json ok(const nlohmann::json& request) {
        nlohmann::json answer = ask(request);
        EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
        return answer;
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
    int logCount(const std::string& needle) const {
        int n = 0;
        for (const auto& line : Log::since(logStart_))
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }

    GameApp& app() { return *app_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Driver> driver_;
    uint64_t logStart_ = 0;
};

}  // namespace vt::test
