// Physics: bullet-style ray casts through a level-sized scene of 2,000
// colliders, the bookkeeping every query does first, and a physics step of
// that scene with 200 dynamic bodies tumbling in it.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vt::bench {
namespace {

constexpr int kColliders = 2000;
constexpr int kRaysPerFrame = 1000;
constexpr int kBodies = 200;
constexpr int32_t kBulletMask = -738197525;

// A 200 m × 200 m ground with static boxes, balls and capsules on it (2,000
// colliders in all unless asked): walls, crates and soldiers, spread by the
// engine's seeded random numbers, on a few layers as a level has them.
void buildScene(Engine& engine, int colliders = kColliders) {
    auto& ground = engine.createObject("Ground").addComponent<BoxCollider>();
    ground.size = {200, 1, 200};
    ground.transform().setPosition({0, -0.5f, 0});
    const int layers[] = {0, 0, 0, 8, 9, 2, 4};
    for (int i = 1; i < colliders; ++i) {
        GameObject& g = engine.createObject("Prop");
        g.layer = layers[i % 7];
        const Vector3 at(Random::range(-95.f, 95.f), 0, Random::range(-95.f, 95.f));
        g.transform().setPosition(at + Vector3(0, Random::range(0.5f, 3.f), 0));
        g.transform().setEulerAngles({0, Random::range(0.f, 360.f), 0});
        switch (i % 3) {
            case 0: g.addComponent<BoxCollider>().size = {Random::range(0.5f, 4.f), Random::range(0.5f, 3.f), Random::range(0.5f, 4.f)}; break;
            case 1: g.addComponent<SphereCollider>().radius = Random::range(0.3f, 1.5f); break;
            default: g.addComponent<CapsuleCollider>(); break;
        }
    }
}

struct RayBatch {
    std::vector<Vector3> origins, directions;
};

// Rays from a gunner's height across the level, like bullets' look-ahead rays.
RayBatch makeRays() {
    RayBatch b;
    for (int i = 0; i < kRaysPerFrame; ++i) {
        b.origins.emplace_back(Random::range(-90.f, 90.f), Random::range(1.f, 20.f), Random::range(-90.f, 90.f));
        b.directions.push_back(Vector3(Random::range(-1.f, 1.f), Random::range(-0.3f, 0.05f), Random::range(-1.f, 1.f)));
    }
    return b;
}

// range(2) = 1: every ray syncs first (the default); 0: one sync per frame of
// rays, with Physics::autoSyncTransforms off.
void BM_RaycastAllPerFrame(benchmark::State& state) {
    const auto colliders = static_cast<int>(state.range(0));
    const float length = static_cast<float>(state.range(1));
    const bool syncEach = state.range(2) != 0;
    auto engine = makeEngine();
    buildScene(*engine, colliders);
    engine->runFrames(2);
    const RayBatch rays = makeRays();
    Physics::autoSyncTransforms = syncEach;

    size_t hits = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!syncEach) Physics::syncTransforms();
        for (int i = 0; i < kRaysPerFrame; ++i) {
            const auto found = Physics::raycastAll(rays.origins[static_cast<size_t>(i)], rays.directions[static_cast<size_t>(i)],
                                                   length, kBulletMask);
            hits += found.size();
            benchmark::DoNotOptimize(found.data());
        }
    }
    const double us = secondsSince(start) * 1e6;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["colliders"] = colliders;
    state.counters["sync_each_ray"] = syncEach;
    state.counters["ray_length_m"] = length;
    state.counters["us_per_frame"] = us / frames;
    state.counters["us_per_ray"] = us / (frames * kRaysPerFrame);
    state.counters["hits_per_ray"] = static_cast<double>(hits) / (frames * kRaysPerFrame);
}
// Bullet-length and level-length rays in the 2,000-collider scene, a
// level-sized scene of 300 for comparison, and the same rays with one sync
// per frame instead of one per ray.
BENCHMARK(BM_RaycastAllPerFrame)
    ->Args({kColliders, 20, 1})
    ->Args({kColliders, 200, 1})
    ->Args({300, 20, 1})
    ->Args({kColliders, 20, 0})
    ->Args({kColliders, 200, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The check every query makes before it runs: has any transform or field
// moved since the last one? Here nothing has.
void BM_QuerySyncWithNothingMoved(benchmark::State& state) {
    auto engine = makeEngine();
    buildScene(*engine);
    engine->runFrames(2);
    const auto start = Clock::now();
    for (auto _ : state) Physics::syncTransforms();
    const double ns = secondsSince(start) * 1e9;
    state.counters["ns_per_sync"] = ns / static_cast<double>(state.iterations());
    state.counters["ns_per_collider"] = ns / (static_cast<double>(state.iterations()) * kColliders);
}
BENCHMARK(BM_QuerySyncWithNothingMoved)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// One frame (one fixed step) of the 2,000-collider scene with 200 dynamic
// crates and balls raining onto it; they are thrown up again every 3 s of
// game time so the measurement never settles into a sleeping pile.
void BM_PhysicsStepWithBodies(benchmark::State& state) {
    auto engine = makeEngine();
    buildScene(*engine);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        GameObject& g = engine->createObject("Crate");
        if (i % 2) g.addComponent<SphereCollider>();
        else g.addComponent<BoxCollider>();
        bodies.push_back(&g.addComponent<Rigidbody>());
    }
    auto rethrow = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float x = -20.f + 4.f * static_cast<float>(i % 10);
            const float z = -20.f + 4.f * static_cast<float>((i / 10) % 10);
            bodies[i]->transform().setPosition({x, 6.f + 2.f * static_cast<float>(i / 100), z});
            bodies[i]->velocity = {Random::range(-2.f, 2.f), 0, Random::range(-2.f, 2.f)};
            bodies[i]->wakeUp();
        }
    };
    rethrow();
    engine->runFrames(2);

    int frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (++frame % 180 == 0) rethrow();
        engine->runFrame();
    }
    const double us = secondsSince(start) * 1e6;
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += !rb->isSleeping();
    state.counters["colliders"] = kColliders + kBodies;
    state.counters["bodies"] = kBodies;
    state.counters["us_per_step"] = us / static_cast<double>(state.iterations());
    state.counters["awake_at_end"] = awake;
}
BENCHMARK(BM_PhysicsStepWithBodies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vt::bench
