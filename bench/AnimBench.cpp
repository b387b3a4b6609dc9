// Animation step: the frame cost of soldiers whose state machines run and
// change state, each with keyframed children, and of gun models playing
// and cross-fading clips.

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "platform/anim/Anim.h"
#include "support/TestEngine.h"

namespace vt::bench {
namespace {

using nlohmann::json;

// Measures the time of whole engine frames for 500 rigged actors under three loads: state
// machines, directly played clips, and no animation as a baseline. The clips and the state machine
// are generated as JSON into a temporary folder that the engines read as their assets. Each
// benchmark builds its own engine and crowd, runs two untimed frames, then times one engine frame
// per iteration and passes the start time to report(). Track paths, clip names and the event's
// operation are matched by string, so the JSON builders, rig() and the benchmarks must change
// together.
constexpr int kActors = 500;

// The value goes out and back, so a looping clip ends where it began and does not jump. keys(0,
// 0.5, 0.8) gives x = 0 at 0 s, 0.5 at 0.4 s and 0 again at 0.8 s.
json keys(float x0, float x1, float length) {
    return json::array({{{"time", 0}, {"value", {x0, 0, 0}}},
                        {{"time", length * 0.5f}, {"value", {x1, 0, 0}}},
                        {{"time", length}, {"value", {x0, 0, 0}}}});
}

// A clip body moving three transforms: body, arm, and the arm's hand.
json moving(float length, bool loop, float amount) {
    // The paths are relative to the actor's root and must match the child names made in rig(). An
    // amount of 0.5 peaks at 0.5 for positions, 15 for the body's rotation and 30 for the arm's.
    return {{"length", length},
            {"loop", loop},
            {"tracks", json::array({{{"path", "Body"}, {"position", keys(0, amount, length)}, {"rotation", keys(0, 30 * amount, length)}},
                                    {{"path", "Body/Arm"}, {"rotation", keys(0, 60 * amount, length)}},
                                    {{"path", "Body/Arm/Hand"}, {"position", keys(0, amount, length)}}})}};
}

json state(const char* name, float length, bool loop, float amount, json transitions) {
    json s = moving(length, loop, amount);
    s["name"] = name;
    s["transitions"] = std::move(transitions);
    return s;
}

json intIs(int v) { return json::array({{{"parameter", "mode"}, {"mode", "equals"}, {"value", v}}}); }

// Idle and Walk follow the value of "mode", while "hit" leads to Shoot from any state. Shoot
// leaves for Idle without a condition, so a soldier hit while mode is 1 passes through Idle and
// walks again.
json soldierMachine() {
    json shoot = state("Shoot", 0.5f, false, 0.2f, json::array({{{"to", "Idle"}, {"exitTime", 1}, {"duration", 0.1}}}));
    // The operation must be spelled as BenchShooter registers it in reflect().
    shoot["events"] = json::array({{{"time", 0.1}, {"operation", "Fired"}}});
    return {{"parameters", json::array({{{"name", "mode"}, {"type", "int"}}, {{"name", "hit"}, {"type", "trigger"}}})},
            {"states", json::array({state("Idle", 1, true, 0.1f, json::array({{{"to", "Walk"}, {"conditions", intIs(1)}, {"duration", 0.2}}})),
                                    state("Walk", 0.8f, true, 0.5f, json::array({{{"to", "Idle"}, {"conditions", intIs(0)}, {"duration", 0.2}}})),
                                    shoot})},
            {"anyState", json::array({{{"to", "Shoot"}, {"conditions", json::array({{{"parameter", "hit"}}})}, {"duration", 0.1}}})}};
}

// The static local writes the files once per process; later engines reuse the same folder.
const std::filesystem::path& animAssets() {
    static const std::filesystem::path dir = [] {
        const auto d = makeTempDir("anim-assets");
        writeJson(d / "scenes/build.json", {{"scenes", json::array()}});
        writeJson(d / "anims/BenchSoldier.json", soldierMachine());
        writeJson(d / "anims/clips/BenchIdle.json", moving(2, true, 0.1f));
        writeJson(d / "anims/clips/BenchShoot.json", moving(0.25f, false, 0.3f));
        writeJson(d / "anims/clips/BenchReload.json", moving(1.2f, false, 0.6f));
        return d;
    }();
    return dir;
}

std::unique_ptr<Engine> makeAnimEngine() { return test::makeEngine({.assetsDir = animAssets(), .seed = 1}); }

// Receives the Shoot state's event, as a soldier behaviour would.
class BenchShooter final : public Behaviour {
public:
    uint64_t shots = 0;
    void Fired() { ++shots; }
    static void reflect(Reflector<BenchShooter>& r) { r.op("Fired", &BenchShooter::Fired); }
};
VT_REGISTER_COMPONENT(BenchShooter);

// Each actor is a root with a chain of three children, so a crowd is 2000 objects. The clips move
// the children and leave the root alone.
GameObject& rig(Engine& engine, int i) {
    GameObject& g = engine.createObject("Actor" + std::to_string(i));
    Transform& body = engine.createObject("Body", &g.transform()).transform();
    Transform& arm = engine.createObject("Arm", &body).transform();
    engine.createObject("Hand", &arm);
    return g;
}

double report(benchmark::State& state, Clock::time_point start) {
    const double us = secondsSince(start) * 1e6 / static_cast<double>(state.iterations());
    state.counters["actors"] = kActors;
    state.counters["us_per_frame"] = us;
    state.counters["ns_per_actor"] = us * 1000 / kActors;
    return us;
}

// 500 soldiers: walk/idle flips every 2 s and a hit every 1.5 s, phased
// across the crowd, so transitions, blends and events run every frame.
void BM_AnimatorCrowd(benchmark::State& state) {
    auto engine = makeAnimEngine();
    std::vector<Animator*> animators;
    for (int i = 0; i < kActors; ++i) {
        GameObject& g = rig(*engine, i);
        g.addComponent<BenchShooter>();
        Animator& a = g.addComponent<Animator>();
        a.controller = "BenchSoldier";
        animators.push_back(&a);
    }
    // Work done only in an engine's first frames stays out of the measurement.
    engine->runFrames(2);

    int64_t frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kActors; ++i) {
            // The offset by i spreads the changes out: on any frame 4 or 5 of the 500 soldiers
            // flip mode and 5 or 6 are hit. For one soldier, phase 120 sets mode 1 and phase 240
            // sets it back to 0.
            const int64_t phase = frame + i;
            if (phase % 120 == 0) animators[static_cast<size_t>(i)]->setInteger("mode", static_cast<int>(phase / 120 % 2));
            if (phase % 90 == 0) animators[static_cast<size_t>(i)]->setTrigger("hit");
        }
        engine->runFrame();
        ++frame;
    }
    report(state, start);
    // Counted after report(), so this pass is not part of the reported time.
    int inTransition = 0;
    for (Animator* a : animators) inTransition += a->isInTransition();
    state.counters["in_transition_at_end"] = inTransition;
}
BENCHMARK(BM_AnimatorCrowd)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// 500 gun models: idle, a shot every second, a cross-faded reload every 3 s.
void BM_LegacyClipCrowd(benchmark::State& state) {
    auto engine = makeAnimEngine();
    std::vector<Animation*> guns;
    for (int i = 0; i < kActors; ++i) {
        Animation& a = rig(*engine, i).addComponent<Animation>();
        a.clips = {"BenchIdle", "BenchShoot", "BenchReload"};
        guns.push_back(&a);
    }
    engine->runFrames(2);

    int64_t frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kActors; ++i) {
            Animation& a = *guns[static_cast<size_t>(i)];
            const int64_t phase = frame + i;
            // Multiples of 180 are also multiples of 60, so the reload has to be tested first. A
            // gun reloads at phase 180, shoots at 240 and 300, and reloads again at 360. The
            // looping idle clip is started only when nothing plays, such as after a shot has run
            // out.
            if (phase % 180 == 0) a.crossFade("BenchReload", 0.3f);
            else if (phase % 60 == 0) {
                // The 1.2 s reload lasts 72 frames at 60 a second, so it is still running when the
                // shot comes 60 frames later; the shot replaces it without a fade.
                a.stop();
                a.play("BenchShoot");
            } else if (!a.isPlaying()) a.crossFade("BenchIdle", 0.2f);
        }
        engine->runFrame();
        ++frame;
    }
    report(state, start);
}
BENCHMARK(BM_LegacyClipCrowd)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The same 500 rigged objects with nothing animating, to read the others against.
void BM_UnanimatedCrowd(benchmark::State& state) {
    auto engine = makeAnimEngine();
    // The rigs get neither an Animator nor an Animation, so the difference from the other two
    // results is roughly the cost of animating.
    for (int i = 0; i < kActors; ++i) rig(*engine, i);
    engine->runFrames(2);
    const auto start = Clock::now();
    for (auto _ : state) engine->runFrame();
    report(state, start);
}
BENCHMARK(BM_UnanimatedCrowd)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace vt::bench
