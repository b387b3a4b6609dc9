#pragma once
// Shared pieces of the UI tests: the shared engine fixture over the UI test
// data, with a chosen screen size; quick builders for canvases and elements,
// taps through the real input path, and a probe component whose operations
// write into a trace.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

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
    void Pressed(Ref<GameObject> who) { uiTrace().push_back("pressed:" + (who ? who->path() : std::string("none"))); }
    void Fail() { throw std::runtime_error("probe failed on purpose"); }
    static void reflect(Reflector<UiProbe>& r) {
        r.op("Hit", &UiProbe::Hit);
        r.op("Down", &UiProbe::Down);
        r.op("Up", &UiProbe::Up);
        r.op("Take", &UiProbe::Take);
        r.op("Pressed", &UiProbe::Pressed);
        r.op("Fail", &UiProbe::Fail);
    }
};

class UiTest : public EngineFixture {
protected:
    UiTest() : EngineFixture({.assetsDir = testData("ui"), .seed = 7}) { uiTrace().clear(); }

    using EngineFixture::restart;
    // A new engine with another screen size.
    void restart(int width, int height) {
        EngineSetup s = setup();
        s.screenWidth = width;
        s.screenHeight = height;
        EngineFixture::restart(s);
    }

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
};

}  // namespace vt::test
