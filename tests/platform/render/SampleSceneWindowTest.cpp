// The shipped sample scene and the first level in a real (hidden) window:
// six hundred frames each without a single GL error.

#include <gtest/gtest.h>

#include "app/WindowLoop.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "support/AppFixture.h"
#include "support/WindowSupport.h"

namespace vt::test {
namespace {

class SceneWindow : public AppFixture, public ::testing::WithParamInterface<const char*> {
protected:
    SceneWindow() : AppFixture({.seed = 11, .screenWidth = 640, .screenHeight = 400, .headless = false}) {}
};

TEST_P(SceneWindow, RunsSixHundredFramesWithoutGlErrors) {
    if (const auto skip = noDisplay()) GTEST_SKIP() << *skip;
    // The smaller shadow map: the same shadow pass, a quarter of its texels to fill
    // in software GL (the full one made this the slowest test on two cores).
    Settings::set("graphics.shadows", "low");
    ASSERT_TRUE(engine().loadSceneNow(GetParam()));
    WindowRunOptions w;
    w.hidden = true;
    w.frames = 600;
    w.maxFps = 1000;  // as fast as the software renderer goes
    EXPECT_EQ(runWindowed(app(), w), 0);
    EXPECT_EQ(Time::frameCount(), 600);
    EXPECT_EQ(Engine::current().system<Renderer>().glErrorCount(), 0);
    EXPECT_GT(Engine::current().system<Renderer>().stats().meshesDrawn, 3);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneWindow, ::testing::Values("Sample", "Level1"));

}  // namespace
}  // namespace vt::test
