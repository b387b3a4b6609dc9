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

void MarkProbe::Mark(std::string what) { marks().push_back(std::to_string(Time::frameCount() - markBase()) + ":" + what); }

AnimTest::AnimTest() {
    Log::setStderrLevel(LogLevel::Error);
    EngineOptions o;
    o.seed = 1;
    o.assetsDir = std::string(VANTORRA_TEST_DATA) + "/anim";
    engine_ = std::make_unique<Engine>(o);
    logStart_ = Log::lastSeq();
    marks().clear();
}

AnimTest::~AnimTest() {
    engine_.reset();
    Log::setStderrLevel(LogLevel::Info);
}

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

std::vector<std::string> AnimTest::logWith(const std::string& needle) const {
    std::vector<std::string> out;
    for (const auto& l : Log::since(logStart_))
        if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
    return out;
}

}  // namespace vt::test
