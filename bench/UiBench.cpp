// The GUI pass over 2,000 UI elements: laying out every rect, building the
// draw list and hit-testing presses, alone and as part of whole frames in
// which a finger taps a button every other frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace vt::bench {
namespace {

class BenchClicks final : public Behaviour {
public:
    uint64_t clicks = 0;
    void Count() { ++clicks; }
    static void reflect(Reflector<BenchClicks>& r) { r.op("Count", &BenchClicks::Count); }
};

VT_REGISTER_COMPONENT(BenchClicks);

constexpr int kPanels = 100;
constexpr int kButtons = 7, kTexts = 6, kBars = 6;  // per panel, with the panel itself 20 elements
constexpr int kElements = kPanels * (1 + kButtons + kTexts + kBars);

RectTransform& place(GameObject& g, Vector2 at, Vector2 size) {
    auto& rt = g.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
}

struct Menu {
    std::vector<Vector2> buttonCentres;  // screen pixels from the bottom-left
    BenchClicks* counter = nullptr;
};

// A 10 × 10 grid of panels, each with a column of buttons, labels and bars.
Menu buildMenu(Engine& engine) {
    Menu menu;
    GameObject& root = engine.createObject("Canvas");
    root.addComponent<Canvas>();
    menu.counter = &engine.createObject("Counter").addComponent<BenchClicks>();
    for (int p = 0; p < kPanels; ++p) {
        GameObject& panel = engine.createObject("Panel" + std::to_string(p), &root.transform());
        place(panel, {static_cast<float>(p % 10) * 128, static_cast<float>(p / 10) * 80}, {120, 76});
        panel.addComponent<Image>().raycastTarget = false;
        for (int i = 0; i < kButtons + kTexts + kBars; ++i) {
            GameObject& g = engine.createObject("Item" + std::to_string(i), &panel.transform());
            place(g, {2, 2 + static_cast<float>(i) * 3.8f}, {116, 3.6f});
            if (i < kButtons) {
                g.addComponent<Image>().sprite = "button";
                auto& b = g.addComponent<Button>();
                b.onClick = {UiAction{Ref<GameObject>(menu.counter->gameObject()), "BenchClicks", "Count", nullptr}};
            } else if (i < kButtons + kTexts) {
                auto& t = g.addComponent<Text>();
                t.text = "Level " + std::to_string(i);
                t.fontSize = 3;
                t.raycastTarget = false;
            } else {
                auto& img = g.addComponent<Image>();
                img.setFillAmount(0.5f);
                img.raycastTarget = false;
            }
        }
    }
    engine.runFrames(2);
    for (int p = 0; p < kPanels; p += 7) {
        GameObject* b = GameObject::find("Canvas/Panel" + std::to_string(p) + "/Item3");
        menu.buttonCentres.push_back(b->getComponent<RectTransform>()->screenRectBottomLeft().center());
    }
    return menu;
}

// layoutNow() and 16 picks: the UI's own work, without the rest of a frame.
void BM_UiLayoutAndHitTest(benchmark::State& state) {
    auto engine = makeEngine();
    const Menu menu = buildMenu(*engine);
    UiSystem& ui = UiSystem::get();
    size_t hits = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        ui.layoutNow();
        for (size_t i = 0; i < 16; ++i) hits += ui.pick(menu.buttonCentres[i % menu.buttonCentres.size()]).button != nullptr;
    }
    const double us = secondsSince(start) * 1e6 / static_cast<double>(state.iterations());
    if (hits != 16 * static_cast<size_t>(state.iterations())) state.SkipWithError("a pick missed its button");
    state.counters["elements"] = kElements;
    state.counters["draw_items"] = static_cast<double>(ui.drawList().items.size());
    state.counters["us_per_pass"] = us;
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Whole headless frames; every other frame a finger lands on or lifts from a
// button, so half the frames run a click and lay out twice.
void BM_UiFrameWithTaps(benchmark::State& state) {
    auto engine = makeEngine();
    const Menu menu = buildMenu(*engine);
    size_t frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const Vector2 at = menu.buttonCentres[(frame / 2) % menu.buttonCentres.size()];
        Input::injectTouch(0, frame % 2 ? TouchPhase::Ended : TouchPhase::Began, at);
        engine->runFrame();
        ++frame;
    }
    const double us = secondsSince(start) * 1e6 / static_cast<double>(state.iterations());
    if (menu.counter->clicks + 1 < static_cast<uint64_t>(state.iterations()) / 2) state.SkipWithError("taps did not click");
    state.counters["elements"] = kElements;
    state.counters["clicks"] = static_cast<double>(menu.counter->clicks);
    state.counters["us_per_frame"] = us;
}
BENCHMARK(BM_UiFrameWithTaps)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace vt::bench
