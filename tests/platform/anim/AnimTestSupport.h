#pragma once
// Shared pieces of the animation tests: the shared engine fixture over
// tests/data/anim (its anims/ folder holds the state machines and clips), and
// components that record the animation events they receive.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Anim.h"
#include "platform/core/Core.h"
#include "support/EngineFixture.h"

namespace vt::test {

// "<frame>:<argument>" for every Mark event, frames counted from markBase().
std::vector<std::string>& marks();
int64_t& markBase();

// Receives events on the animated object.
class MarkProbe : public Behaviour {
public:
    int pings = 0;
    void Mark(std::string what);
    void Ping() { ++pings; }
    void Leave() { gameObject().setActive(false); }
    static void reflect(Reflector<MarkProbe>& r) {
        r.op("Mark", &MarkProbe::Mark);
        r.op("Ping", &MarkProbe::Ping);
        r.op("Leave", &MarkProbe::Leave);
    }
};

// A second receiver of Ping, on the same object.
class PingProbe : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void reflect(Reflector<PingProbe>& r) { r.op("Ping", &PingProbe::Ping); }
};

class AnimTest : public EngineFixture {
protected:
    AnimTest();

    // Starts counting event frames: the next frame is frame 1.
    void startMarks();
    // "Actor" with a child "Body", a MarkProbe and, if given, an Animator.
    GameObject& actor(const std::string& name = "Actor");
    Animator& animator(const std::string& controller);
    AnimationSystem& system() { return Engine::current().system<AnimationSystem>(); }
};

}  // namespace vt::test
