#pragma once
// The shared fixture of the game's component tests: a fresh headless engine
// over the shipped assets, a fresh in-memory preference store, and helpers
// to build small object trees, run time forward and read the log.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"

namespace vt::test {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        Log::setStderrLevel(LogLevel::Error);
        Prefs::use(nullptr);
        EngineOptions o;
        o.seed = 1234;
        o.assetsDir = VANTORRA_ASSETS_DIR;  // whatever folder an earlier test in this process chose
        engine_ = std::make_unique<Engine>(o);  // also resets every registered static
        logStart_ = Log::lastSeq();
        eventStart_ = EventLog::lastSeq();
    }
    ~GameTest() override {
        engine_.reset();
        Prefs::use(nullptr);
        Log::setStderrLevel(LogLevel::Info);
    }

    Engine& engine() { return *engine_; }
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        return engine_->createObject(name, parent ? &parent->transform() : nullptr);
    }
    void frames(int64_t n) { engine_->runFrames(n); }
    // Runs whole frames until `seconds` of scaled time have passed (at time
    // scale 1: seconds * 60 frames).
    void advance(double seconds) {
        const double end = Time::time() + seconds - 1e-6;
        for (int guard = 0; Time::time() < end && guard < 1'000'000; ++guard) engine_->runFrame();
    }
    // Log lines since the fixture started that contain `needle`.
    int logCount(const std::string& needle) const {
        int n = 0;
        for (const auto& line : Log::since(logStart_))
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    // Events of `kind` recorded since the fixture started.
    std::vector<Event> events(const std::string& kind) const {
        std::vector<Event> out;
        for (auto& e : EventLog::since(eventStart_))
            if (e.kind == kind) out.push_back(e);
        return out;
    }

private:
    std::unique_ptr<Engine> engine_;
    uint64_t logStart_ = 0;
    uint64_t eventStart_ = 0;
};

}  // namespace vt::test
