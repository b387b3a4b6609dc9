// UI components as scene files describe them: fields by name, enum names,
// actions with targets and arguments, and load errors for bad values.

#include "UiTestSupport.h"

namespace vt::test {
namespace {

using SceneUiTest = UiTest;

// The expected numbers mirror the UiMenu scene data, so a change to that scene has to be matched
// here.
TEST_F(SceneUiTest, AMenuSceneLaysOutAndItsButtonRunsItsActions) {
    ASSERT_TRUE(engine().loadSceneNow("UiMenu"));
    frames(1);
    GameObject* play = GameObject::find("Canvas/Play");
    // Fatal, since the pointer is dereferenced from here on.
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getComponent<RectTransform>()->screenRect(), Rect(520, 460, 240, 80));
    auto* health = GameObject::find("Canvas/Health")->getComponent<Image>();
    EXPECT_EQ(health->fillAmount(), 0.6f);
    EXPECT_EQ(health->rectTransform().screenRect(), Rect(20, 20, 300, 24));
    auto* reload = GameObject::find("Canvas/Reload")->getComponent<Image>();
    EXPECT_EQ(reload->fillMethod, FillMethod::Radial360);
    // Reading the field back by name gives the scene spelling of the enum, not its number.
    EXPECT_EQ(reload->type().field("fillMethod")->get(*reload), "radial360");
    EXPECT_EQ(GameObject::find("Canvas/Play/Label")->getComponent<Text>()->alignment, TextAnchor::MiddleCenter);

    // Bar first, then the canvas in hierarchy order.
    const auto& items = ui().drawList().items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].sprite, "red");
    EXPECT_EQ(items[0].rect, Rect(600, 72, 80, 8));
    EXPECT_EQ(items[1].sprite, "button");
    EXPECT_EQ(items[2].kind, DrawKind::Text);
    // The health bar's own rect is 300 wide, but the item holds only the filled part: 300 · 0.6 =
    // 180.
    EXPECT_EQ(items[3].rect, Rect(20, 20, 180, 24));
    EXPECT_FLOAT_EQ(items[4].radialFill, 0.5f);
    EXPECT_FLOAT_EQ(items[4].color.a, 0.5f);

    tap(*play);
    // The button runs its actions in list order. Take records just its argument, while Hit records
    // the name of the object it ran on, which shows that the target was Menu and not the button.
    EXPECT_EQ(uiTrace(), (std::vector<std::string>{"take:20", "hit:Menu"}));
    const nlohmann::json onClick = play->getComponent<Button>()->type().field("onClick")->get(*play->getComponent<Button>());
    EXPECT_EQ(onClick[0], nlohmann::json({{"target", "Menu"}, {"component", "UiProbe"}, {"operation", "Take"}, {"argument", 20}}));
}

TEST_F(SceneUiTest, AnObjectArgumentInAPrefabNamesTheObjectOfItsOwnInstance) {
    ASSERT_TRUE(engine().loadSceneNow("UiArgs"));
    frames(1);
    GameObject* bottom = GameObject::find("Canvas/Bottom/Press");
    ASSERT_NE(bottom, nullptr);
    // Bottom is tapped before Top, so if both copies shared one reference, one of the two paths in
    // the trace would be wrong.
    tap(*bottom);
    tap(*GameObject::find("Canvas/Top/Press"));
    EXPECT_EQ(uiTrace(), (std::vector<std::string>{"pressed:Canvas/Bottom/Press", "pressed:Canvas/Top/Press"}));

    // Spawned at run time, the reference is still the copy's own button.
    GameObject& spawned = instantiate(PrefabRef::load("UiArgRow"), &GameObject::find("Canvas")->transform());
    spawned.name = "Spawned";
    frames(1);
    // Drops the two presses above, so that the last check sees the spawned copy's press alone.
    uiTrace().clear();
    Button* press = spawned.transform().find("Press")->gameObject().getComponent<Button>();
    const nlohmann::json onClick = press->type().field("onClick")->get(*press);
    // The path is written with the name given after spawning, so the field holds the object itself
    // and not a path fixed at load.
    EXPECT_EQ(onClick[0]["objectArgument"], "Canvas/Spawned/Press");
    // With the other rows destroyed, a reference into one of them could no longer produce the path
    // expected below.
    destroy(*GameObject::find("Canvas/Top"));
    destroy(*GameObject::find("Canvas/Bottom"));
    frames(1);
    tap(*GameObject::find("Canvas/Spawned/Press"));
    EXPECT_EQ(uiTrace(), (std::vector<std::string>{"pressed:Canvas/Spawned/Press"}));
}

TEST_F(SceneUiTest, AnActionTakesAnArgumentOrAnObjectArgumentNotBoth) {
    GameObject& holder = engine().createObject("Holder");
    auto& b = holder.addComponent<Button>();
    const nlohmann::json both = nlohmann::json::array(
        {{{"operation", "Pressed"}, {"argument", 3}, {"objectArgument", "Holder"}}});
    // The error is expected, so it is kept off the console. EXPECT_THROW does not leave the test
    // when it fails, so the switch back on is still reached.
    Log::setStderrEnabled(false);
    EXPECT_THROW(b.type().field("onClick")->set(b, both, liveScene()), FieldError);
    Log::setStderrEnabled(true);
}

TEST_F(SceneUiTest, BadUiValuesAreLoadErrorsThatNameTheField) {
    struct Case {
        const char* scene;
        const char* mentions;
    };
    // The second string is the bad value that the logged error has to quote, so that someone can
    // find it in the scene.
    for (const Case c : {Case{"UiBadField", "diagonal"}, Case{"UiDangling", "Nowhere"}}) {
        SCOPED_TRACE(c.scene);
        Log::setStderrEnabled(false);
        // The result is kept and checked later, so that console logging is back on before any
        // check reports.
        const bool loaded = engine().loadSceneNow(c.scene);
        Log::setStderrEnabled(true);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(logWith(c.mentions).empty());
        EXPECT_EQ(GameObject::find("Canvas"), nullptr) << "a scene that does not load is never half-built";
    }
}

}  // namespace
}  // namespace vt::test
