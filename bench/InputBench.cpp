// Input: the cost of the input step with ten fingers dragging and keys
// changing every frame, and of the reads game code makes each frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/input/InputSystem.h"

namespace vt::bench {
namespace {

constexpr int kFingers = 10;

// One input step after every finger moved and one key changed.
void BM_InputStepTenFingers(benchmark::State& state) {
    auto engine = makeEngine();
    InputSystem& input = engine->system<InputSystem>();
    for (int f = 0; f < kFingers; ++f) input.injectTouch(f, TouchPhase::Began, {10.f * f, 10.f});
    input.sampleInput();

    float x = 0;
    bool down = false;
    for (auto _ : state) {
        x += 1;
        for (int f = 0; f < kFingers; ++f) input.injectTouch(f, TouchPhase::Moved, {10.f * f + x, 10.f});
        down = !down;
        input.injectKey("space", down);
        input.sampleInput();
        benchmark::DoNotOptimize(input.touches().data());
    }
    state.counters["events_per_step"] = kFingers + 1;
    state.SetItemsProcessed(state.iterations() * (kFingers + 1));
}
BENCHMARK(BM_InputStepTenFingers)->Unit(benchmark::kNanosecond);

// What a level's controls read in one frame: every touch, the pointer, the
// axes and a handful of keys and buttons.
void BM_InputReadsPerFrame(benchmark::State& state) {
    auto engine = makeEngine();
    for (int f = 0; f < kFingers; ++f) Input::injectTouch(f, TouchPhase::Began, {10.f * f, 10.f});
    Input::injectKey("escape", true);
    engine->runFrame();
    const std::vector<std::string> keys = {"back", "fire", "zoom", "weapon", "space", "Escape"};

    for (auto _ : state) {
        int seen = 0;
        for (int i = 0; i < Input::touchCount(); ++i) seen += Input::getTouch(i).phase == TouchPhase::Stationary;
        seen += Input::getMouseButton(0) + Input::getMouseButtonDown(0);
        float axes = Input::getAxis("Mouse X") + Input::getAxis("Mouse Y");
        for (const auto& k : keys) seen += Input::getKey(k) + Input::getKeyDown(k) + Input::getKeyUp(k);
        benchmark::DoNotOptimize(seen);
        benchmark::DoNotOptimize(axes);
    }
}
BENCHMARK(BM_InputReadsPerFrame)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vt::bench
