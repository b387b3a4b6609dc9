#pragma once
// The fixture every suite starts its engine with: a fresh headless engine per
// test (over the shipped assets unless the suite names a test data folder),
// a fresh in-memory preference store, a quiet stderr, and the common ways
// to run time forward and read what the log and the event log recorded.
// Module fixtures derive from it and add only their own helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "support/TestEngine.h"

namespace vt::test {

// tests/data, or a folder in it ("ui", "scenes_loading", ...).
inline std::filesystem::path testData(std::string_view folder = {}) {
    const std::filesystem::path root = VANTORRA_TEST_DATA;
    return folder.empty() ? root : root / folder;
}

class EngineFixture : public ::testing::Test {
protected:
    explicit EngineFixture(EngineSetup setup = {}) : setup_(std::move(setup)) {
        Log::setStderrLevel(setup_.logLevel);
        Prefs::use(nullptr);
        start();
    }
    ~EngineFixture() override {
        engine_.reset();
        Prefs::use(nullptr);
        Log::setStderrLevel(LogLevel::Info);
    }

    // A new engine in place of this one (the old one goes first); the log
    // and event marks start again with it.
    void restart() { restart(setup_); }
    void restart(EngineSetup setup) {
        engine_.reset();
        setup_ = std::move(setup);
        start();
    }
    const EngineSetup& setup() const { return setup_; }

    Engine& engine() { return *engine_; }
    void frame() { engine_->runFrame(); }
    void frames(int64_t n) { engine_->runFrames(n); }
    // Runs whole frames until `seconds` of scaled time have passed (at time
    // scale 1: seconds * 60 frames).
    // Game time stands still while the time scale is 0 (a pause, an ad's
    // overlay): a test that advances then fails at once instead of spinning.
    void advance(double seconds) {
        const double end = Time::time() + seconds - 1e-6;
        int still = 0;
        while (Time::time() < end) {
            const double before = Time::time();
            engine_->runFrame();
            still = Time::time() > before ? 0 : still + 1;
            if (still == 600) {
                ADD_FAILURE() << "advance(" << seconds << "): game time stood still for 600 frames (time scale "
                              << Time::timeScale() << ")";
                return;
            }
        }
    }
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        return engine_->createObject(name, parent ? &parent->transform() : nullptr);
    }

    // Log lines since the engine started that contain `needle`.
    std::vector<std::string> logWith(const std::string& needle) const {
        std::vector<std::string> out;
        for (const auto& line : Log::since(logStart_))
            if (line.text.find(needle) != std::string::npos) out.push_back(line.text);
        return out;
    }
    int logCount(const std::string& needle) const { return static_cast<int>(logWith(needle).size()); }
    // Events of `kind` recorded since the engine started.
    std::vector<Event> events(const std::string& kind) const {
        std::vector<Event> out;
        for (auto& e : EventLog::since(eventStart_))
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    std::unique_ptr<Engine> engine_;
    uint64_t logStart_ = 0;
    uint64_t eventStart_ = 0;

private:
    void start() {
        engine_ = makeEngine(setup_);
        logStart_ = Log::lastSeq();
        eventStart_ = EventLog::lastSeq();
    }

    EngineSetup setup_;
};

}  // namespace vt::test
