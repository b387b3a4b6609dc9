// Bullets: 200 rifle bullets in flight through the shipped "Level1", each
// casting its hit ray and its look-ahead ray every frame and every physics
// step, against the same level with no bullets. Bullets that end at a hit
// are spawned again; bullets that leave the level are put back into it.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "game/weapons/AS_Bullet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "support/TestEngine.h"

namespace vt::bench {
namespace {

constexpr float kLevelHalfWidth = 190.f;  // the ground is 420 m across
constexpr float kBulletSpeed = 250.f;     // what the shipped bullet's push gives

// A random line through the level: from a gunner's height to somewhere
// across the town, slightly downwards.
void aimAcrossLevel(Transform& t) {
    const Vector3 from(Random::range(-150.f, 150.f), Random::range(2.f, 30.f), Random::range(-150.f, 150.f));
    const Vector3 to(Random::range(-150.f, 150.f), Random::range(0.f, 6.f), Random::range(-150.f, 150.f));
    t.setPosition(from);
    t.setRotation(Quaternion::lookRotation((to - from).normalized()));
}

GameObject& spawnBullet(const PrefabRef& prefab) {
    GameObject& g = instantiate(prefab, Vector3::zero(), Quaternion::identity());
    aimAcrossLevel(g.transform());
    g.getComponent<AS_Bullet>()->LifeTime = 1'000'000;  // ended only by what it hits
    return g;
}

bool outsideLevel(const Vector3& p) {
    return p.x < -kLevelHalfWidth || p.x > kLevelHalfWidth || p.z < -kLevelHalfWidth || p.z > kLevelHalfWidth ||
           p.y < -5.f || p.y > 200.f;
}

// range(0): bullets kept in flight.
void BM_Level1FrameWithBullets(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Prefs::use(nullptr);
    const auto made = test::makeEngine({.seed = 42});
    Engine& engine = *made;
    if (!engine.loadSceneNow("Level1")) {
        state.SkipWithError("Level1 does not load");
        return;
    }
    engine.runFrames(30);
    const PrefabRef prefab = PrefabRef::load("AS_Bullet");
    std::vector<Ref<GameObject>> bullets;
    for (size_t i = 0; i < count; ++i) bullets.emplace_back(&spawnBullet(prefab));

    int64_t respawned = 0;
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        for (Ref<GameObject>& b : bullets) {
            if (!b) {
                b = &spawnBullet(prefab);
                ++respawned;
            } else if (outsideLevel(b->transform().position())) {
                aimAcrossLevel(b->transform());
                if (auto* body = b->getComponent<Rigidbody>()) body->velocity = b->transform().forward() * kBulletSpeed;
            }
        }
        const auto start = Clock::now();
        engine.runFrame();
        seconds += secondsSince(start);
        ++frames;
    }
    state.counters["bullets"] = static_cast<double>(count);
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["respawns_per_frame"] = static_cast<double>(respawned) / static_cast<double>(frames);
    Prefs::use(nullptr);
}
BENCHMARK(BM_Level1FrameWithBullets)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vt::bench
