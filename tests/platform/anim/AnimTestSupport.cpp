/*
 * Builds the animated objects for the tests and records their Mark events as text. The list and
 * its base frame are statics shared by the tests in a process; the fixture's constructor clears
 * the list, while startMarks() also resets the base.
 */
#include "AnimTestSupport.h"

namespace vt::test {

VT_REGISTER_COMPONENT(MarkProbe);
VT_REGISTER_COMPONENT(PingProbe);

std::vector<std::string>& marks() {
    static std::vector<std::string> m;
    return m;
}

int64_t& markBase() {
    static int64_t base = 0;
    return base;
}

// With a base of 100, an event in frame 116 with argument e gives 16:e.
void MarkProbe::Mark(std::string what) { marks().push_back(std::to_string(Time::frameCount() - markBase()) + ":" + what); }

AnimTest::AnimTest() : EngineFixture({.assetsDir = testData("anim"), .seed = 1}) { marks().clear(); }

void AnimTest::startMarks() {
    marks().clear();
    markBase() = Time::frameCount();
}

GameObject& AnimTest::actor(const std::string& name) {
    GameObject& g = engine_->createObject(name);
    engine_->createObject("Body", &g.transform());
    g.addComponent<MarkProbe>();
    return g;
}

Animator& AnimTest::animator(const std::string& controller) {
    Animator& a = actor().addComponent<Animator>();
    a.controller = controller;
    return a;
}

}  // namespace vt::test
