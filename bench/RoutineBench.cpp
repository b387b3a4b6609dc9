// Routines: the frame cost of many routines parked in timed waits (few
// resume per frame) and of many resuming every frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"

namespace vt::bench {
namespace {

class BenchWaiter final : public Behaviour {
public:
    static inline uint64_t resumes = 0;
    Routine waitLoop(float seconds) {
        for (;;) {
            co_await wait(seconds);
            ++resumes;
        }
    }
    Routine frameLoop() {
        for (;;) {
            co_await nextFrame();
            ++resumes;
        }
    }
};

// One routine per behaviour; the behaviours override no hook, so the frame
// is the routine scheduler's work alone.
template <class Start> void runRoutineFrames(benchmark::State& state, Start&& startOne) {
    const auto n = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    for (int i = 0; i < n; ++i) startOne(engine->createObject("Waiter").addComponent<BenchWaiter>(), i, n);
    engine->runFrames(3);

    BenchWaiter::resumes = 0;
    const auto start = Clock::now();
    for (auto _ : state) engine->runFrame();
    const double ns = secondsSince(start) * 1e9;

    const auto frames = static_cast<double>(state.iterations());
    const auto resumes = static_cast<double>(BenchWaiter::resumes);
    state.counters["routines"] = n;
    state.counters["resumes_per_frame"] = resumes / frames;
    state.counters["ns_per_routine"] = ns / (frames * n);
    if (resumes > 0) state.counters["ns_per_resume"] = ns / resumes;
}

// wait(s) with s spread evenly over 0.5..10 s: a few dozen resume per frame.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    runRoutineFrames(state, [](BenchWaiter& w, int i, int n) {
        w.startRoutine(w.waitLoop(0.5f + 9.5f * static_cast<float>(i) / static_cast<float>(n)), "Wait");
    });
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// nextFrame() loops: every routine resumes every frame.
void BM_FrameWithNextFrameRoutines(benchmark::State& state) {
    runRoutineFrames(state, [](BenchWaiter& w, int, int) { w.startRoutine(w.frameLoop(), "Frame"); });
}
BENCHMARK(BM_FrameWithNextFrameRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace vt::bench
