// The autopilot playing "Level1" headless from the first scene to the
// completion page: the whole game (level, physics, UI, aim strokes) as fast
// as the machine runs. Reported as simulated seconds per wall-clock second
// (aim: 200 or more) and microseconds per frame.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/Autopilot.h"
#include "app/Run.h"
#include "support/TestApp.h"

namespace vt::bench {
namespace {

void BM_AutopilotLevel1(benchmark::State& state) {
    double simulated = 0, wall = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        RunOptions run;
        run.headless = true;
        run.level = 1;
        run.seed = 7;
        run.dataDir = makeTempDir("autopilot");
        AppOptions options = appOptions(run, true);
        // The shipped assets, not the benchmarks' generated ones.
        options.assetsDir = test::EngineSetup{}.assetsDir;
        const auto app = test::makeApp(options);
        if (!app->openFirstScene() || !queueStartScene(run)) {
            state.SkipWithError("Level1 does not open");
            return;
        }
        Engine& engine = app->engine();
        int64_t n = 0;
        Autopilot pilot([&engine, &n] {
            engine.runFrame();
            ++n;
            return true;
        }, {});
        const double before = Time::unscaledTime();
        const auto start = Clock::now();
        const LevelReport report = pilot.play(1);
        const double s = secondsSince(start);
        state.SetIterationTime(s);
        if (report.outcome != "won") {
            state.SkipWithError(("the autopilot did not win: " + report.toJson().dump()).c_str());
            return;
        }
        simulated += Time::unscaledTime() - before;
        wall += s;
        frames += n;
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutopilotLevel1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vt::bench
