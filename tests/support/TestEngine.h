#pragma once
// The one way tests and benchmarks start an engine: the standard options
// (headless, a fixed seed, the shipped assets, the game's screen size), with
// what a suite needs otherwise passed as an EngineSetup instead of copied.
// Free of gtest, so the benchmarks start their engines here too.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vt::test {

struct EngineSetup {
    std::filesystem::path assetsDir = VANTORRA_ASSETS_DIR;  // the shipped assets
    uint64_t seed = 1234;                                   // fixed, so every run repeats
    int screenWidth = 1280;
    int screenHeight = 800;
    bool headless = true;
    LogLevel logLevel = LogLevel::Error;  // stderr level while a fixture's engine runs; the log itself keeps everything
};

inline EngineOptions engineOptions(const EngineSetup& setup) {
    EngineOptions o;
    o.headless = setup.headless;
    o.seed = setup.seed;
    o.assetsDir = setup.assetsDir;
    o.screenWidth = setup.screenWidth;
    o.screenHeight = setup.screenHeight;
    return o;
}

// A bare engine, for tests that need one outside a fixture (or two in a row).
// It leaves the log level alone: that is the fixture's business.
// The modules registered in the program's main() (support/TestMain.cpp, bench/BenchMain.cpp).
inline std::unique_ptr<Engine> makeEngine(const EngineSetup& setup = {}) {
    return std::make_unique<Engine>(engineOptions(setup));
}

}  // namespace vt::test
