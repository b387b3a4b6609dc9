// The autopilot in a (hidden) window: the same play, with every frame drawn
// by the window loop, reaches the first area and shoots there, and the
// screenshot asked for is written when it stops.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Autopilot.h"
#include "app/Run.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"
#include "support/AppFixture.h"
#include "support/WindowSupport.h"

namespace vt::test {
namespace {

TEST(AutopilotWindow, PlaysTheFirstLevelInAWindowAndLeavesAScreenshot) {
    if (const auto skip = noDisplay()) GTEST_SKIP() << *skip;
    Log::setStderrLevel(LogLevel::Error);
    const TempDir dir("vantorra-autopilot");
    RunOptions run;
    run.level = 1;
    run.seed = 7;
    run.dataDir = dir.path();
    run.size = "320x200";  // a small window keeps the software renderer quick
    const auto app = makeApp(appOptions(run, false));
    // What is tested is the play through the window loop, not the sun's shadows (the window
    // tests of the renderer cover those): a full shadow map per frame tripled this test.
    Settings::set("graphics.shadows", "off");
    ASSERT_TRUE(app->openFirstScene());
    ASSERT_TRUE(queueStartScene(run));
    WindowRunOptions wo;
    wo.hidden = true;
    wo.screenshot = dir / "shot.png";
    wo.fixedStep = true;
    WindowSession session(*app, wo);
    ASSERT_TRUE(session.ok());
    AutopilotOptions o;
    o.maxSeconds = 24;  // the intro, the flight, and the first shots in area 1
    LevelReport r;
    {
        Autopilot pilot([&session] { return session.frame(); }, o);
        r = pilot.play(1);
    }
    EXPECT_EQ(session.finish(), 0);
    EXPECT_EQ(r.outcome, "timeout") << r.toJson().dump();
    EXPECT_GE(r.kills, 1) << r.toJson().dump();
    EXPECT_GT(session.frames(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    Log::setStderrLevel(LogLevel::Info);
}

}  // namespace
}  // namespace vt::test
