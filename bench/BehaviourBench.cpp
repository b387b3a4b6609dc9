// Per-frame cost of behaviours: the update pass, and what behaviours that
// never override update() cost once the engine has noticed.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"

namespace vt::bench {
namespace {

class BenchTicker final : public Behaviour {
public:
    uint64_t ticks = 0;

private:
    void update() override { ++ticks; }
};

class BenchIdle final : public Behaviour {};

constexpr double kUpdateBudgetNs = 50;  // per behaviour per frame

// A frame with N trivial updates; ns_per_update is the whole frame's cost
// shared over the behaviours, so frame overhead counts against the budget.
void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    std::vector<BenchTicker*> tickers;
    for (int i = 0; i < n; ++i) tickers.push_back(&engine->createObject("Ticker").addComponent<BenchTicker>());
    engine->runFrames(2);  // start() and the first update are one-offs

    const auto start = Clock::now();
    for (auto _ : state) engine->runFrame();
    const double ns = secondsSince(start) * 1e9;

    benchmark::DoNotOptimize(tickers.front()->ticks);
    const double perUpdate = ns / (static_cast<double>(state.iterations()) * n);
    state.counters["behaviours"] = n;
    state.counters["ns_per_update"] = perUpdate;
    state.counters["of_budget"] = perUpdate / kUpdateBudgetNs;  // <= 1 meets the 50 ns target
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Behaviours that override no per-frame hook leave the hook lists during the
// first frame; after that a frame should cost about as much as an empty one.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    for (int i = 0; i < n; ++i) engine->createObject("Idle").addComponent<BenchIdle>();
    engine->runFrames(3);

    const auto start = Clock::now();
    for (auto _ : state) engine->runFrame();
    const double ns = secondsSince(start) * 1e9;

    state.counters["behaviours"] = n;
    state.counters["ns_per_behaviour"] = ns / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kNanosecond)->MinTime(0.3);

// The first frame of N fresh behaviours: start() for each, and the idle ones
// dropping out of the hook lists.
void BM_FirstFrameOfNewBehaviours(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto engine = makeEngine();
            for (int i = 0; i < n; ++i) {
                GameObject& g = engine->createObject("Mixed");
                if (i % 2) g.addComponent<BenchTicker>();
                else g.addComponent<BenchIdle>();
            }
            state.ResumeTiming();
            engine->runFrame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["behaviours"] = n;
}
BENCHMARK(BM_FirstFrameOfNewBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Destroying N root objects in one frame (a wave cleared, debris removed):
// the end-of-frame destroy pass with the scene holding only those roots.
void BM_DestroyManyRoots(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        for (int i = 0; i < n; ++i) {
            objects.push_back(&engine->createObject("Debris"));
            objects.back()->addComponent<BenchIdle>();
        }
        engine->runFrame();
        for (GameObject* g : objects) destroy(g);
        state.ResumeTiming();
        engine->runFrame();
    }
    state.counters["objects"] = n;
}
BENCHMARK(BM_DestroyManyRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
}  // namespace vt::bench
