#pragma once
// Shared pieces of the UI tests: an engine with a chosen screen size, quick
// builders for canvases and elements, taps through the real input path, and
// a probe component whose operations write into a trace.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace vt::test {

inline std::vector<std::string>& uiTrace() {
    static std::vector<std::string> t;
    return t;
}

// Operations that buttons and triggers call in the tests.
class UiProbe : public Behaviour {
public:
    void Hit() { uiTrace().push_back("hit:" + gameObject().name); }
    void Down() { uiTrace().push_back("down:" + gameObject().name); }
    void Up() { uiTrace().push_back("up:" + gameObject().name); }
    void Take(int n) { uiTrace().push_back("take:" + std::to_string(n)); }
    void Fail() { throw std::runtime_error("probe failed on purpose"); }
    static void reflect(Reflector<UiProbe>& r) {
        r.op("Hit", &UiProbe::Hit);
        r.op("Down", &UiProbe::Down);
        r.op("Up", &UiProbe::Up);
        r.op("Take", &UiProbe::Take);
        r.op("Fail", &UiProbe::Fail);
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Log::setStderrLevel(LogLevel::Error);
        uiTrace().clear();
        restart(1280, 800);
    }
    ~UiTest() override {
        engine_.reset();
        Log::setStderrLevel(LogLevel::Info);
    }

    void restart(int width, int height) {
        engine_.reset();
        EngineOptions o;
        o.seed = 7;
        o.assetsDir = std::string(VANTORRA_TEST_DATA) + "/ui";
        o.screenWidth = width;
        o.screenHeight = height;
        engine_ = std::make_unique<Engine>(o);
        logStart_ = Log::lastSeq();
    }

    Engine& engine() { return *engine_; }
    void frames(int n) { engine_->runFrames(n); }
    UiSystem& ui() { return UiSystem::get(); }

    GameObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& g = engine().createObject(name);
        g.addComponent<Canvas>().sortingOrder = sortingOrder;
        return g;
    }

    // An element centred on its parent's centre, offset by `position`.
    GameObject& element(GameObject& parent, const std::string& name, Vector2 position = {}, Vector2 size = {100, 50}) {
        GameObject& g = engine().createObject(name, &parent.transform());
        auto& rt = g.addComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return g;
    }

    Image& image(GameObject& parent, const std::string& name, Vector2 position = {}, Vector2 size = {100, 50}) {
        return element(parent, name, position, size).addComponent<Image>();
    }

    // An image with a button whose click writes "hit:<name>".
    Button& button(GameObject& parent, const std::string& name, Vector2 position = {}, Vector2 size = {100, 50}) {
        GameObject& g = image(parent, name, position, size).gameObject();
        g.addComponent<UiProbe>();
        auto& b = g.addComponent<Button>();
        b.onClickOps = {"Hit"};
        return b;
    }

    static Vector2 centreOf(const GameObject& g) {
        return g.getComponent<RectTransform>()->screenRectBottomLeft().center();
    }

    void touch(int finger, TouchPhase phase, Vector2 at) {
        Input::injectTouch(finger, phase, at);
        frames(1);
    }
    void tap(Vector2 at, int finger = 0) {
        touch(finger, TouchPhase::Began, at);
        touch(finger, TouchPhase::Ended, at);
    }
    void tap(const GameObject& g) { tap(centreOf(g)); }

    std::vector<std::string> logWith(const std::string& needle) const {
        std::vector<std::string> out;
        for (const auto& l : Log::since(logStart_))
            if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<Engine> engine_;
    uint64_t logStart_ = 0;
};

}  // namespace vt::test
