#pragma once
// Shared pieces of the engine-core tests: a fresh engine per test over the
// test data folder, and a trace that components write their hooks into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace vt::test {

inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

inline bool traced(const std::string& entry) {
    for (const auto& e : trace())
        if (e == entry) return true;
    return false;
}

inline int countOf(const std::string& entry) {
    int n = 0;
    for (const auto& e : trace()) n += e == entry;
    return n;
}

// Index of the first trace entry equal to `entry`, or -1.
inline int indexOf(const std::string& entry) {
    for (size_t i = 0; i < trace().size(); ++i)
        if (trace()[i] == entry) return static_cast<int>(i);
    return -1;
}

// Log lines written since the test began that contain `needle`.
inline std::vector<std::string> logLinesWith(const std::string& needle, uint64_t since = 0) {
    std::vector<std::string> out;
    for (const auto& l : Log::since(since))
        if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
    return out;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        trace().clear();
        Log::setStderrLevel(LogLevel::Error);
        EngineOptions o;
        o.seed = 1234;
        o.assetsDir = VANTORRA_TEST_DATA;
        engine_ = std::make_unique<Engine>(o);
        logStart_ = Log::lastSeq();
    }
    ~EngineTest() override {
        engine_.reset();
        Log::setStderrLevel(LogLevel::Info);
    }
    Engine& engine() { return *engine_; }
    void frames(int n) { engine_->runFrames(n); }
    std::vector<std::string> logWith(const std::string& needle) const { return logLinesWith(needle, logStart_); }

    std::unique_ptr<Engine> engine_;
    uint64_t logStart_ = 0;
};

}  // namespace vt::test
