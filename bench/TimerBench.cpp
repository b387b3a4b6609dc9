// Delayed calls (invoke): the frame cost of a large pending set that is
// mostly not due, and the cost of scheduling.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchSupport.h"

namespace vt::bench {
namespace {

constexpr int kOwners = 1000;
constexpr float kSpreadSeconds = 100.f;

class BenchDelayer final : public Behaviour {
public:
    static inline uint64_t fired = 0;
    // Re-arms itself so the pending set stays the same size while timing.
    void Pulse() {
        ++fired;
        invoke("Pulse", kSpreadSeconds);
    }
    void Noop() {}
    static void reflect(Reflector<BenchDelayer>& r) {
        r.op("Pulse", &BenchDelayer::Pulse);
        r.op("Noop", &BenchDelayer::Noop);
    }
};
VT_REGISTER_COMPONENT(BenchDelayer);

std::vector<BenchDelayer*> makeOwners(Engine& engine) {
    std::vector<BenchDelayer*> owners;
    for (int i = 0; i < kOwners; ++i) owners.push_back(&engine.createObject("Delayer").addComponent<BenchDelayer>());
    return owners;
}

// Due times uniform over the next 100 s: about 1/6000 of them come due per
// 1/60 s frame, each re-arming for 100 s later.
void BM_FrameWithPendingInvokes(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    const auto owners = makeOwners(*engine);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> due(0.f, kSpreadSeconds);
    for (int i = 0; i < n; ++i) owners[static_cast<size_t>(i % kOwners)]->invoke("Pulse", due(rng));
    engine->runFrames(2);

    BenchDelayer::fired = 0;
    const auto start = Clock::now();
    for (auto _ : state) engine->runFrame();
    const double ns = secondsSince(start) * 1e9;

    const auto frames = static_cast<double>(state.iterations());
    state.counters["pending"] = n;
    state.counters["fired_per_frame"] = static_cast<double>(BenchDelayer::fired) / frames;
    state.counters["ns_per_pending"] = ns / (frames * n);
}
BENCHMARK(BM_FrameWithPendingInvokes)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Scheduling N invokes (spread over 1000 behaviours) into an engine with none
// pending; time is for the N calls together.
void BM_ScheduleInvokes(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> due(0.f, kSpreadSeconds);
    std::vector<float> delays;
    for (int i = 0; i < n; ++i) delays.push_back(due(rng));
    double total = 0;
    for (auto _ : state) {
        auto engine = makeEngine();  // a fresh queue each time; not timed
        const auto owners = makeOwners(*engine);
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i)
            owners[static_cast<size_t>(i % kOwners)]->invoke("Noop", delays[static_cast<size_t>(i)]);
        const double s = secondsSince(start);
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["invokes"] = n;
    state.counters["ns_per_invoke"] = total * 1e9 / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_ScheduleInvokes)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace
}  // namespace vt::bench
