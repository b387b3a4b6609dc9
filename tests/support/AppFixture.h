#pragma once
// The whole game process for a test: a GameApp (data folder in a fresh temp
// folder, SQLite preferences there, settings, the engine) with the same
// setup the engine fixture takes, and the automation driver over it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "platform/core/Core.h"
#include "support/EngineFixture.h"  // testData()
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace vt::test {

class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(const EngineSetup& setup = {}) {
        Log::setStderrLevel(setup.logLevel);
        app_ = makeApp(gameAppOptions(setup, dir_.path()));
        driver_ = std::make_unique<Driver>(*app_);
        logStart_ = Log::lastSeq();
    }
    ~AppFixture() override {
        driver_.reset();
        app_.reset();
        Log::setStderrLevel(LogLevel::Info);
    }

    GameApp& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    Driver& driver() { return *driver_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    nlohmann::json ask(const nlohmann::json& request) { return driver_->handle(request); }
    // The answer to a request that must succeed.
    nlohmann::json ok(const nlohmann::json& request) {
        nlohmann::json answer = ask(request);
        EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    // Log lines since the app started that contain `needle`.
    int logCount(const std::string& needle) const {
        int n = 0;
        for (const auto& line : Log::since(logStart_))
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }

    // The data of the events of `kind` recorded after event number `mark`,
    // and the addresses the URL opener was handed after it.
    static std::vector<nlohmann::json> eventData(uint64_t mark, const std::string& kind) {
        std::vector<nlohmann::json> out;
        for (const auto& e : EventLog::since(mark))
            if (e.kind == kind) out.push_back(e.data);
        return out;
    }
    static std::vector<std::string> urlsOpened(uint64_t mark) {
        std::vector<std::string> out;
        for (const nlohmann::json& e : eventData(mark, "url.open")) out.push_back(e["url"]);
        return out;
    }

private:
    TempDir dir_{"vantorra-app"};  // first in, last out: the app writes here until it goes

protected:
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Driver> driver_;
    uint64_t logStart_ = 0;
};

}  // namespace vt::test
