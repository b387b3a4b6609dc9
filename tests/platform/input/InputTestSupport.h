#pragma once
// The shared engine fixture for the input tests, and readable names for phases.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace vt {
inline std::ostream& operator<<(std::ostream& out, TouchPhase p) {
    static constexpr const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return out << names[static_cast<int>(p)];
}
}  // namespace vt

namespace vt::test {

class InputTest : public EngineFixture {
protected:
    InputTest() : EngineFixture({.assetsDir = testData(), .seed = 7}) {}
};

// This frame's touch of `finger`, or null.
inline const Touch* touchOf(int finger) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == finger) return &t;
    return nullptr;
}

}  // namespace vt::test
