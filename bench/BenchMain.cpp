// The benchmarks' main(): the modules register their types first, as the game's main() does.
#include <benchmark/benchmark.h>

#include "app/Modules.h"

int main(int argc, char** argv) {
    vt::registerAllModules();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
