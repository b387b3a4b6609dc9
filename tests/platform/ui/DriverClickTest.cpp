// The driver's click command: it reaches buttons only through hit-testing.

#include "UiTestSupport.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;

// The scene is built once per test: Play lies free in the middle of the screen, while Options lies
// 150 units lower under an image that covers it. Each button carries a probe, so a click that gets
// through shows up in the trace as "hit:" and the object's name.
class DriverClickTest : public AppFixture {
protected:
    DriverClickTest() : AppFixture({.assetsDir = testData("ui"), .seed = 3}) {
        // The tests compare the whole trace, so it has to start out empty.
        uiTrace().clear();
        GameObject& root = engine().createObject("Canvas");
        root.addComponent<Canvas>();
        play_ = &addButton(root, "Play", {0, 0});
        options_ = &addButton(root, "Options", {0, -150});
        // Created after Options, at the same anchored position. As the later sibling its image is
        // on top and takes the hits there.
        GameObject& cover = engine().createObject("Cover", &root.transform());
        cover.addComponent<RectTransform>().anchoredPosition = {0, -150};
        cover.addComponent<Image>();
    }

    // The image gives the button a graphic that can be hit. onClickOps names an operation that is
    // looked up on the button's own object, where the probe supplies Hit.
    Button& addButton(GameObject& root, const std::string& name, Vector2 at) {
        GameObject& g = engine().createObject(name, &root.transform());
        g.addComponent<RectTransform>().anchoredPosition = at;
        g.addComponent<Image>();
        g.addComponent<UiProbe>();
        auto& b = g.addComponent<Button>();
        b.onClickOps = {"Hit"};
        return b;
    }

    json click(const std::string& path) { return ask({{"cmd", "click"}, {"path", path}}); }

    Button* play_ = nullptr;
    Button* options_ = nullptr;
};

TEST_F(DriverClickTest, ClicksAButtonThroughAPressAndARelease) {
    const json answer = click("Canvas/Play");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Play"});
    // Play has the anchored position {0, 0}, so the driver aims at the middle of the 1280 by 800
    // screen.
    EXPECT_EQ(answer["x"], 640.0);
    EXPECT_EQ(answer["y"], 400.0);
    EXPECT_EQ(answer["frame"], 2) << "one frame for the press, one for the release";
}

// All cases run against the same scene, so each change made to Play has to be undone before the
// next case. The frame count must still be 0 after each one, which shows that a refusal comes
// before a press is sent.
TEST_F(DriverClickTest, RefusesWhatAFingerCouldNotClick) {
    struct Case {
        const char* what;
        std::string path;
        // Receives Play in each case, even where the path names another object. A plain function
        // pointer is enough because the lambdas capture nothing.
        void (*prepare)(Button& play);
        // Only a part of the message, searched for within the driver's answer.
        const char* error;
    };
    const Case cases[] = {
        {"covered", "Canvas/Options", [](Button&) {}, "covered by 'Canvas/Cover'"},
        {"not interactable", "Canvas/Play", [](Button& b) { b.interactable = false; }, "not interactable"},
        {"group not interactable", "Canvas/Play",
         [](Button& b) { b.gameObject().addComponent<CanvasGroup>().interactable = false; }, "not interactable"},
        {"inactive", "Canvas/Play", [](Button& b) { b.gameObject().setActive(false); }, "not active"},
        {"no graphic", "Canvas/Play", [](Button& b) { b.gameObject().getComponent<Image>()->raycastTarget = false; },
         "takes clicks"},
        {"off screen", "Canvas/Play", [](Button& b) { b.gameObject().transform().setLocalPosition({2000, 0, 0}); },
         "not on the screen"},
        {"not a button", "Canvas/Cover", [](Button&) {}, "has no Button"},
        {"no object", "Canvas/Nothing", [](Button&) {}, "no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(*play_);
        const json answer = click(c.path);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
        EXPECT_TRUE(uiTrace().empty());
        EXPECT_EQ(Time::frameCount(), 0) << "nothing is injected for a refused click";
        // Undo for the next case.
        play_->interactable = true;
        // The group added by the third case stays on the object for the rest of the loop;
        // switching it back to interactable is enough to make it harmless.
        if (auto* g = play_->gameObject().getComponent<CanvasGroup>()) g->interactable = true;
        play_->gameObject().setActive(true);
        play_->gameObject().getComponent<Image>()->raycastTarget = true;
        play_->gameObject().transform().setLocalPosition({});
    }
    // Shows that the undoing worked: after all the refusals the same button can be clicked.
    EXPECT_EQ(click("Canvas/Play")["ok"], true);
}

TEST_F(DriverClickTest, ReportsAPressThatDidNotEndInAClick) {
    // The button hides itself when pressed, as a pop-up's close control might.
    auto& trigger = play_->gameObject().addComponent<PointerTrigger>();
    // With no target and no component named, HideMe is looked up on the trigger's own object,
    // where the Hider added below supplies it.
    trigger.onPointerDown = {UiAction{{}, "", "HideMe", nullptr}};
    struct Hider : Behaviour {
        void HideMe() { gameObject().setActive(false); }
        // Operations are called by name, so HideMe can be reached only because it is listed here.
        static void reflect(Reflector<Hider>& r) { r.op("HideMe", &Hider::HideMe); }
    };
    play_->gameObject().addComponent<Hider>();
    const json answer = click("Canvas/Play");
    // The button passes the checks made before the press, but it is inactive by the time of the
    // release. The driver must report what came of the click, not merely that it sent one.
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer.value("error", "").find("did not click"), std::string::npos) << answer.dump();
}

}  // namespace
}  // namespace vt::test
