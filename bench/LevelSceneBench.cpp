// Loading each level scene of the build list headless, as the level
// selection opens it, with the first scene's objects (the ad scheduler)
// alive beside it: milliseconds per load against the 50 ms target, and the
// first frame (every behaviour's start) beside it. A load that logs an
// error, or fails, is reported as an error.

#include <benchmark/benchmark.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/progress/pages/LevelSelection.h"
#include "support/TestApp.h"

namespace vt::bench {
namespace {

constexpr double kLevelLoadBudgetMs = 50;

std::vector<std::string> levelScenesOfBuildList() {
    std::ifstream in(test::EngineSetup{}.assetsDir / "scenes/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> out;
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) return out;
    static const std::regex levelScene("Level[0-9]+|TutorialHelp[12]");
    for (const nlohmann::json& s : build["scenes"])
        if (s.is_string() && std::regex_match(s.get<std::string>(), levelScene)) out.push_back(s);
    return out;
}

std::string firstErrorSince(uint64_t seq) {
    for (const LogLine& line : Log::since(seq))
        if (line.level >= LogLevel::Error) return line.text;
    return {};
}

void BM_LevelSceneLoad(benchmark::State& state, const std::string& scene) {
    test::EngineSetup setup;
    const auto app = test::makeApp(test::gameAppOptions(setup, makeTempDir("levelload")));
    if (!app->openFirstScene()) {
        state.SkipWithError("the first scene does not open");
        return;
    }
    Engine& engine = app->engine();
    LevelSelection::selectedLevel = scene.rfind("Level", 0) == 0 ? std::stoi(scene.substr(5)) : 0;
    double load = 0, firstFrame = 0;
    for (auto _ : state) {
        const uint64_t seq = Log::lastSeq();
        auto t = Clock::now();
        const bool ok = engine.loadSceneNow(scene);
        const double s = secondsSince(t);
        state.SetIterationTime(s);
        load += s;
        t = Clock::now();
        if (ok) engine.runFrame();
        firstFrame += secondsSince(t);
        const std::string error = firstErrorSince(seq);
        if (!ok || !error.empty()) {
            state.SkipWithError((scene + (ok ? " logs an error: " + error : " does not load")).c_str());
            break;
        }
        // The next load starts from a small scene, as it would from the loading page.
        engine.loadSceneNow("Sample");
    }
    const auto it = static_cast<double>(state.iterations());
    state.counters["ms_per_load"] = load * 1e3 / it;
    state.counters["of_budget"] = load * 1e3 / it / kLevelLoadBudgetMs;  // <= 1 meets the 50 ms target
    state.counters["first_frame_ms"] = firstFrame * 1e3 / it;
}

[[maybe_unused]] const bool kLevelLoadsRegistered = [] {
    for (const std::string& scene : levelScenesOfBuildList())
        benchmark::RegisterBenchmark(("BM_LevelSceneLoad/" + scene).c_str(), BM_LevelSceneLoad, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    return true;
}();

}  // namespace
}  // namespace vt::bench
