#pragma once
// Shared pieces of the engine-core tests: the shared engine fixture over the
// test data folder, and a trace that components write their hooks into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "support/EngineFixture.h"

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

// The shared engine fixture over the test data folder, with the trace cleared.
class EngineTest : public EngineFixture {
protected:
    EngineTest() : EngineFixture({.assetsDir = testData()}) { trace().clear(); }
};

}  // namespace vt::test
