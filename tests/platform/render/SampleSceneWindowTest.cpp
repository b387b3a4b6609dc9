// The shipped sample scene and the first level in a real (hidden) window:
// six hundred frames each without a single GL error.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/GameApp.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace vt::test {
namespace {

class SceneWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneWindow, RunsSixHundredFramesWithoutGlErrors) {
    std::string why;
    if (!Window::displayAvailable(&why)) GTEST_SKIP() << "window tests need a display (run under xvfb-run): " << why;
    Log::setStderrLevel(LogLevel::Error);
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("vt-sample-window-" + std::to_string(rd()));
    {
        AppOptions o;
        o.headless = false;
        o.dataDir = dir;
        o.seed = 11;
        o.width = 640;
        o.height = 400;
        GameApp app(o);
        ASSERT_TRUE(app.engine().loadSceneNow(GetParam()));
        WindowRunOptions w;
        w.hidden = true;
        w.frames = 600;
        w.maxFps = 1000;  // as fast as the software renderer goes
        EXPECT_EQ(runWindowed(app, w), 0);
        EXPECT_EQ(Time::frameCount(), 600);
        EXPECT_EQ(Engine::current().system<Renderer>().glErrorCount(), 0);
        EXPECT_GT(Engine::current().system<Renderer>().stats().meshesDrawn, 3);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::setStderrLevel(LogLevel::Info);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneWindow, ::testing::Values("Sample", "Level1"));

}  // namespace
}  // namespace vt::test
