#pragma once
// A fresh headless engine per input test, and readable names for phases.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace vt {
inline std::ostream& operator<<(std::ostream& out, TouchPhase p) {
    static constexpr const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return out << names[static_cast<int>(p)];
}
}  // namespace vt

namespace vt::test {

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        Log::setStderrLevel(LogLevel::Error);
        EngineOptions o;
        o.seed = 7;
        o.assetsDir = VANTORRA_TEST_DATA;
        engine_ = std::make_unique<Engine>(o);
    }
    ~InputTest() override {
        engine_.reset();
        Log::setStderrLevel(LogLevel::Info);
    }
    void frame() { engine_->runFrame(); }

    std::unique_ptr<Engine> engine_;
};

// This frame's touch of `finger`, or null.
inline const Touch* touchOf(int finger) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == finger) return &t;
    return nullptr;
}

}  // namespace vt::test
