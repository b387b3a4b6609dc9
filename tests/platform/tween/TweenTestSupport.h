#pragma once
// Shared pieces of the tween tests: the shared engine fixture, a behaviour
// that records the operations tweens send it, and a fadeable component.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace vt::test {

constexpr int kSecond = 60;  // frames

// Records every completion it receives as "<operation>@<frame>".
class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<int> numbers;

    void ArrivedAtWaypoint() { calls.push_back("ArrivedAtWaypoint@" + std::to_string(Time::frameCount())); }
    void TakeNumber(int n) { numbers.push_back(n); }

    static void reflect(Reflector<Receiver>& r) {
        r.op("ArrivedAtWaypoint", &Receiver::ArrivedAtWaypoint);
        r.op("TakeNumber", &Receiver::TakeNumber);
    }
};

// Stands in for a UI graphic or a material.
class AlphaProbe : public Component, public AlphaTarget {
public:
    float value = 1.f;
    float alpha() const override { return value; }
    void setAlpha(float a) override { value = a; }
};

class TweenTest : public EngineFixture {
protected:
    TweenTest() : EngineFixture({.assetsDir = testData(), .seed = 99}) {}

    GameObject& make(const std::string& name = "Tweened", Transform* parent = nullptr) {
        return engine_->createObject(name, parent);
    }
};

// Approximate comparisons with a message that shows both values.
inline ::testing::AssertionResult near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

inline ::testing::AssertionResult sameRotation(Quaternion actual, Vector3 expectedEuler, float degrees = 0.05f) {
    const float off = Quaternion::angle(actual, Quaternion::euler(expectedEuler));
    if (off <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotation " << actual.eulerAngles() << " is " << off << " degrees from "
                                         << expectedEuler;
}

}  // namespace vt::test
