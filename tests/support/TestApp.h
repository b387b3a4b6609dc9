#pragma once
// The one way tests and benchmarks start the whole game process: a GameApp
// whose engine starts through the same preparation as every other (see
// TestEngine.h). Free of gtest, like TestEngine.h.

#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "support/TestEngine.h"

namespace vt::test {

// The app options that give an engine set up as `setup`, with its data in `dataDir`.
inline AppOptions gameAppOptions(const EngineSetup& setup, const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = setup.headless;
    o.dataDir = dataDir;
    o.assetsDir = setup.assetsDir;
    o.seed = setup.seed;
    o.width = setup.screenWidth;
    o.height = setup.screenHeight;
    return o;
}

// A bare game process, for tests that build their own options (the command
// line's, say) or need one outside a fixture.
inline std::unique_ptr<GameApp> makeApp(const AppOptions& options) {
    return std::make_unique<GameApp>(options);
}

}  // namespace vt::test
