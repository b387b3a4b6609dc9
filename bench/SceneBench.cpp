// Scenes: loading the generated 5,000-object scene at once and
// asynchronously, parsing it alone, lookups by path and name in it, and
// spawning a small prefab.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchComponents.h"
#include "BenchSupport.h"
#include "platform/core/SceneData.h"

namespace vt::bench {
namespace {

constexpr double kLoadBudgetMs = 50;

// The generated scene has the intended size and its references resolve.
bool bigSceneLooksRight(Engine& engine) {
    size_t objects = 0;
    for (GameObject* r : engine.rootObjects()) r->forEachInTree([&](GameObject&) { ++objects; });
    GameObject* unit = GameObject::find("Squad3/Unit8");
    GameObject* tip = GameObject::find("Squad3/Unit8/Part0/Tip1");
    auto* u = unit ? unit->getComponent<BenchUnit>() : nullptr;
    auto* look = tip ? tip->getComponent<BenchLook>() : nullptr;
    return objects == static_cast<size_t>(kBigObjects) && u && look &&
           u->target.get() == GameObject::find("Squad3/Unit0/Part3") &&
           u->buddy.get() == GameObject::find("Squad3")->getComponent<BenchUnit>() && look->anchors.size() == 1 &&
           look->anchors[0].get() == GameObject::find("Squad3/Unit8/Part0");
}

// loadSceneNow("Big") from an empty scene: read, parse, build, awake and
// onEnable for every component. Unloading it again is untimed but reported,
// as is the first frame afterwards (start() for every behaviour).
void BM_SceneLoadNow(benchmark::State& state) {
    auto engine = makeEngine();
    if (!engine->loadSceneNow("Big") || !bigSceneLooksRight(*engine)) {
        state.SkipWithError("scene Big is not as generated");
        return;
    }
    engine->loadSceneNow("Empty");
    double load = 0, firstFrame = 0, unload = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        const bool ok = engine->loadSceneNow("Big");
        const double s = secondsSince(t);
        state.SetIterationTime(s);
        load += s;
        if (!ok) {
            state.SkipWithError("scene Big did not load");
            break;
        }
        t = Clock::now();
        engine->runFrame();
        firstFrame += secondsSince(t);
        t = Clock::now();
        engine->loadSceneNow("Empty");
        unload += secondsSince(t);
    }
    const auto it = static_cast<double>(state.iterations());
    state.counters["objects"] = kBigObjects;
    state.counters["ms_per_load"] = load * 1e3 / it;
    state.counters["of_budget"] = load * 1e3 / it / kLoadBudgetMs;  // <= 1 meets the 50 ms target
    state.counters["first_frame_ms"] = firstFrame * 1e3 / it;
    state.counters["unload_ms"] = unload * 1e3 / it;
}
BENCHMARK(BM_SceneLoadNow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Reading and checking the scene file alone, the part an asynchronous load
// in a window does off the main thread.
void BM_SceneParseOnly(benchmark::State& state) {
    auto engine = makeEngine();
    const auto file = benchAssets() / "scenes/Big.json";
    for (auto _ : state) {
        SceneDesc desc = parseSceneFile(file);
        benchmark::DoNotOptimize(desc.roots.data());
    }
    state.counters["objects"] = kBigObjects;
}
BENCHMARK(BM_SceneParseOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The parse split in two, to see where it goes: the JSON text to a document
// (from a stream, as the loader reads it, and from a string read in one go),
// then the document to a checked scene description.
void BM_SceneJsonFromStream(benchmark::State& state) {
    const auto file = benchAssets() / "scenes/Big.json";
    for (auto _ : state) {
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_SceneJsonFromStream)->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_SceneJsonFromString(benchmark::State& state) {
    const auto file = benchAssets() / "scenes/Big.json";
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
BENCHMARK(BM_SceneJsonFromString)->Unit(benchmark::kMillisecond)->MinTime(0.3);

// Only checking the JSON syntax, building no document: the floor for any
// loader that reads this text with this library.
void BM_SceneJsonSyntaxOnly(benchmark::State& state) {
    std::ifstream in(benchAssets() / "scenes/Big.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::accept(text));
}
BENCHMARK(BM_SceneJsonSyntaxOnly)->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_SceneDescFromJson(benchmark::State& state) {
    auto engine = makeEngine();
    std::ifstream in(benchAssets() / "scenes/Big.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (auto _ : state) {
        SceneDesc desc = parseScene(doc, "scenes/Big.json");
        benchmark::DoNotOptimize(desc.roots.data());
    }
}
BENCHMARK(BM_SceneDescFromJson)->Unit(benchmark::kMillisecond)->MinTime(0.3);

// loadSceneAsync("Big") headless: the document is read in the first frame
// and building takes a fixed amount of work per frame. Time is from the call
// to the frame that switched the scene in; max_frame_ms is the worst hitch.
void BM_SceneLoadAsyncHeadless(benchmark::State& state) {
    auto engine = makeEngine();
    engine->loadSceneNow("Empty");
    double frames = 0, worst = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        auto op = SceneManager::loadSceneAsync("Big");
        int n = 0;
        while (!op->isDone && n < 100000) {
            const auto t = Clock::now();
            engine->runFrame();
            worst = std::max(worst, secondsSince(t));
            ++n;
        }
        state.SetIterationTime(secondsSince(begin));
        frames += n;
        if (op->failed || !op->isDone) {
            state.SkipWithError("async load of Big failed");
            break;
        }
        engine->loadSceneNow("Empty");
    }
    state.counters["frames_to_done"] = frames / static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = worst * 1e3;
}
BENCHMARK(BM_SceneLoadAsyncHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same in window mode: the document is read on a worker thread and
// building takes about 2 ms of each frame. Frames here are back to back, so
// only the frames that built count (build_frames); max_frame_ms is the hitch
// a player would see.
void BM_SceneLoadAsyncWindowed(benchmark::State& state) {
    auto engine = makeEngine(false);
    engine->loadSceneNow("Empty");
    double buildFrames = 0, worst = 0, worstBuild = 0, worstSwitch = 0, worstAfter = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        auto op = SceneManager::loadSceneAsync("Big");
        int n = 0;
        while (!op->isDone && n < 10000000) {
            const auto t = Clock::now();
            engine->runFrame();
            const double s = secondsSince(t);
            worst = std::max(worst, s);
            if (op->isDone) worstSwitch = std::max(worstSwitch, s);
            else if (op->progress >= 0.1f) worstBuild = std::max(worstBuild, s);
            buildFrames += op->progress >= 0.1f;  // past 0.05: the worker has handed over the document
            ++n;
        }
        // The frame after the switch runs start() of every new behaviour.
        const auto t = Clock::now();
        engine->runFrame();
        worstAfter = std::max(worstAfter, secondsSince(t));
        state.SetIterationTime(secondsSince(begin));
        if (op->failed || !op->isDone) {
            state.SkipWithError("async load of Big failed");
            break;
        }
        engine->loadSceneNow("Empty");
    }
    state.counters["build_frames"] = buildFrames / static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = std::max(worst, worstAfter) * 1e3;
    // Where the worst frames are: building, the switch, the frame after it.
    state.counters["max_build_frame_ms"] = worstBuild * 1e3;
    state.counters["switch_frame_ms"] = worstSwitch * 1e3;
    state.counters["after_switch_ms"] = worstAfter * 1e3;
}
BENCHMARK(BM_SceneLoadAsyncWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Deep paths spread over the scene, looked up in turn.
std::vector<std::string> samplePaths() {
    std::vector<std::string> paths;
    for (int r = 0; r < kBigRoots; r += 7)
        for (int u = 0; u < kUnitsPerRoot; u += 4)
            paths.push_back("Squad" + std::to_string(r) + "/Unit" + std::to_string(u) + "/Part0/Tip1");
    return paths;
}

// GameObject::find("Squad/Unit/Part/Tip") in the loaded 5,000-object scene.
void BM_FindByPath(benchmark::State& state) {
    auto engine = makeEngine();
    engine->loadSceneNow("Big");
    const auto paths = samplePaths();
    size_t i = 0, misses = 0;
    for (auto _ : state) {
        GameObject* g = GameObject::find(paths[i]);
        misses += g == nullptr;
        benchmark::DoNotOptimize(g);
        if (++i == paths.size()) i = 0;
    }
    if (misses) state.SkipWithError("a path was not found");
}
BENCHMARK(BM_FindByPath)->Unit(benchmark::kNanosecond)->MinTime(0.3);

// GameObject::find("Squad25") by bare name: a search of the active objects.
void BM_FindByName(benchmark::State& state) {
    auto engine = makeEngine();
    engine->loadSceneNow("Big");
    for (auto _ : state) {
        GameObject* g = GameObject::find("Squad25");
        if (!g) {
            state.SkipWithError("Squad25 not found");
            break;
        }
        benchmark::DoNotOptimize(g);
    }
    state.counters["objects"] = kBigObjects;
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// instantiate() of a 3-object prefab with 5 components and references into
// itself, as a root at a position. Clones are cleared in untimed batches.
void BM_InstantiateSmallPrefab(benchmark::State& state) {
    auto engine = makeEngine();
    engine->loadSceneNow("Empty");
    const PrefabRef prefab = PrefabRef::load("Small");
    GameObject& probe = instantiate(prefab);
    if (probe.getComponent<BenchUnit>()->target.get() != &probe.transform().child(0).gameObject()) {
        state.SkipWithError("the clone's references do not point into it");
        return;
    }
    destroy(probe);
    engine->runFrame();
    std::vector<GameObject*> spawned;
    constexpr size_t kBatch = 500;
    auto clear = [&] {
        for (GameObject* g : spawned) destroy(g);
        spawned.clear();
        engine->runFrame();
    };
    float x = 0;
    for (auto _ : state) {
        spawned.push_back(&instantiate(prefab, {x, 0, 0}, Quaternion::identity()));
        x += 1;
        if (spawned.size() == kBatch) {
            state.PauseTiming();
            clear();
            state.ResumeTiming();
        }
    }
    clear();
    state.counters["objects_per_spawn"] = 3;
}
BENCHMARK(BM_InstantiateSmallPrefab)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

}  // namespace
}  // namespace vt::bench
