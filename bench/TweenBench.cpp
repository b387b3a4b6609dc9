// Per-frame cost of running tweens: a mix of moves, rotations, scales and
// value tweens that ping-pong for ever, against the same objects standing
// still; and the cost of starting tweens.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "platform/tween/Tween.h"

namespace vt::bench {
namespace {

constexpr int kTweens = 5000;

// Object i carries tween i: a quarter each of move (world space, to exercise
// the parent transform), local rotation, scale and value; eases vary.
void startMix(std::vector<GameObject*>& objects, float& sink) {
    const char* eases[] = {"linear", "easeOutExpo", "easeInOutSine", "spring", "easeOutElastic"};
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& g = *objects[i];
        const float f = static_cast<float>(i % 97);
        const TweenArgs args = tweenArgs().time(1.f + f / 97.f).ease(eases[i % 5]).loop(LoopType::PingPong);
        switch (i % 4) {
            case 0: Tween::moveTo(g, TweenArgs(args).position({f, 2 * f, -f})); break;
            case 1: Tween::rotateTo(g, TweenArgs(args).rotation({f, 3 * f, 0}).local(true)); break;
            case 2: Tween::scaleTo(g, TweenArgs(args).scale({2, 0.5f, 1 + f / 97.f})); break;
            default: Tween::valueTo(g, 0, f, args, [&sink](float v) { sink += v; }); break;
        }
    }
}

std::vector<GameObject*> makeObjects(Engine& engine) {
    // Ten parents, so world-space moves go through a parent transform.
    std::vector<GameObject*> parents, objects;
    for (int p = 0; p < 10; ++p) {
        parents.push_back(&engine.createObject("Group"));
        parents.back()->transform().setPosition({static_cast<float>(p), 0, 0});
    }
    for (int i = 0; i < kTweens; ++i)
        objects.push_back(&engine.createObject("Tweened", &parents[static_cast<size_t>(i % 10)]->transform()));
    return objects;
}

void BM_FrameWithRunningTweens(benchmark::State& state) {
    auto engine = makeEngine();
    auto objects = makeObjects(*engine);
    float sink = 0;
    if (state.range(0)) startMix(objects, sink);
    engine->runFrames(2);  // every tween has begun

    const auto start = Clock::now();
    for (auto _ : state) engine->runFrame();
    const double ns = secondsSince(start) * 1e9;

    benchmark::DoNotOptimize(sink);
    const double frames = static_cast<double>(state.iterations());
    state.counters["tweens"] = state.range(0) ? kTweens : 0;
    state.counters["us_per_frame"] = ns / frames / 1e3;
    state.counters["ns_per_tween"] = ns / (frames * kTweens);  // whole frame shared over the tweens
}
// Arg 0: the same objects without tweens, the frame's floor.
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Starting 5,000 tweens between frames (making the engine is not timed).
void BM_StartTweens(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        auto engine = makeEngine();
        auto objects = makeObjects(*engine);
        float sink = 0;
        const auto start = Clock::now();
        startMix(objects, sink);
        const double s = secondsSince(start);
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["tweens"] = kTweens;
    state.counters["ns_per_start"] = total * 1e9 / (static_cast<double>(state.iterations()) * kTweens);
}
BENCHMARK(BM_StartTweens)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);

}  // namespace
}  // namespace vt::bench
