// The workloads of the peer-engine projects (bench/peers.sh runs both and
// prints the ratios), each doing exactly the peer script's work:
//  - a scripted update per object per frame: a float advanced by the time
//    step and a yaw turn by the time step (radians there, degrees here);
//  - creating those objects;
//  - closest-hit rays, 1,000 a frame fanned out from (0, 5, 0), through
//    2,000 static 1 m boxes scattered in front of the origin.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace vt::bench {
namespace {

class PeerSpinner final : public Behaviour {
public:
    float t = 0;
    void update() override {
        const float delta = Time::deltaTime();
        t += delta;
        transform().rotate({0, delta * Mathf::Rad2Deg, 0});
    }
};

// One frame with N spinners; the peer's figure is frame time, and its empty
// frame is taken off by running N = 1 beside it.
void BM_PeerSpinnerFrame(benchmark::State& state) {
    auto engine = makeEngine();
    engine->loadSceneNow("Empty");
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine->createObject("Spinner").addComponent<PeerSpinner>();
    engine->runFrames(60);  // the peer's warm-up
    for (auto _ : state) engine->runFrame();
    state.counters["nodes"] = n;
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerSpinnerFrame)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Creating N objects with a spinner each, as the peer's _ready() does.
void BM_PeerSpinnerCreate(benchmark::State& state) {
    auto engine = makeEngine();
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine->loadSceneNow("Empty");
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) engine->createObject("Spinner").addComponent<PeerSpinner>();
    }
    state.counters["create_us_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerSpinnerCreate)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_PeerClosestRays(benchmark::State& state) {
    constexpr int kBoxes = 2000, kRays = 1000;
    auto engine = makeEngine();
    engine->loadSceneNow("Empty");
    for (int i = 0; i < kBoxes; ++i) {
        GameObject& g = engine->createObject("Box");
        g.addComponent<BoxCollider>().size = {1, 1, 1};
        g.transform().setPosition({Random::range(-50.f, 50.f), Random::range(0.f, 10.f), Random::range(10.f, 110.f)});
    }
    engine->runFrame();
    const Vector3 from(0, 5, 0);
    std::vector<Vector3> directions;
    std::vector<float> lengths;
    for (int i = 0; i < kRays; ++i) {
        const float a = static_cast<float>(i) / kRays * 6.283f;
        const Vector3 to = from + Vector3(std::cos(a) * 60.f, 0, 120.f);
        lengths.push_back(Vector3::distance(from, to));
        directions.push_back((to - from).normalized());
    }
    int64_t hits = 0, rays = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            hits += Physics::raycast(from, directions[static_cast<size_t>(i)], hit, lengths[static_cast<size_t>(i)]);
        }
        rays += kRays;
    }
    state.counters["colliders"] = kBoxes;
    state.counters["us_per_ray"] =
        benchmark::Counter(static_cast<double>(rays) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_rate"] = rays ? static_cast<double>(hits) / static_cast<double>(rays) : 0;
}
BENCHMARK(BM_PeerClosestRays)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace vt::bench
