// The game's window loop: it runs frames until a bound, the window closing
// or the game quitting, writes the asked-for screenshot on the way out, and
// fails cleanly where no window can open.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/WindowLoop.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "support/AppFixture.h"
#include "support/WindowSupport.h"

namespace vt::test {
namespace {

// Does something to the run at a given frame.
class LoopProbe : public Behaviour {
public:
    static inline int64_t quitAt = -1, closeAt = -1, unfocusAt = -1;
    static inline int64_t focusLostSeenAt = -1;
    static void reflect(Reflector<LoopProbe>&) {}

private:
    void update() override {
        if (Time::frameCount() == quitAt) Engine::current().requestQuit();
        if (Input::focusLost()) focusLostSeenAt = Time::frameCount();
        if (Time::frameCount() == unfocusAt) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&e);
        }
        if (Time::frameCount() == closeAt) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    }
};

class Loop : public AppFixture {
protected:
    Loop()
        : AppFixture({.assetsDir = testData(), .seed = 5, .screenWidth = 320, .screenHeight = 200, .headless = false}) {
        LoopProbe::quitAt = LoopProbe::closeAt = LoopProbe::unfocusAt = LoopProbe::focusLostSeenAt = -1;
        engine().createObject("Probe").addComponent<LoopProbe>();
    }
    void SetUp() override {
        if (const auto skip = noDisplay()) GTEST_SKIP() << *skip;
    }
    WindowRunOptions hidden(std::optional<int64_t> frames) {
        WindowRunOptions o;
        o.hidden = true;
        o.frames = frames;
        return o;
    }
};

TEST_F(Loop, RunsToItsBoundAndWritesTheScreenshot) {
    WindowRunOptions o = hidden(3);
    o.screenshot = dataDir() / "end.png";
    EXPECT_EQ(runWindowed(app(), o), 0);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_GT(Time::unscaledTime(), 0.f) << "frames get the measured time";
    EXPECT_GT(std::filesystem::file_size(o.screenshot), 100u);
}

TEST_F(Loop, StopsWhenTheGameQuits) {
    LoopProbe::quitAt = 4;
    EXPECT_EQ(runWindowed(app(), hidden(1000)), 0);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST_F(Loop, StopsWhenTheWindowCloses) {
    LoopProbe::closeAt = 2;  // seen by the event pump before the next frame
    EXPECT_EQ(runWindowed(app(), hidden(1000)), 0);
    EXPECT_EQ(Time::frameCount(), 2);
}

// The focus goes: one more frame runs, in which the game sees it go (a level
// pauses itself then), and then nothing steps until the window closes.
TEST_F(Loop, LosingFocusRunsOneFrameThatSeesItThenNothing) {
    LoopProbe::unfocusAt = 2;
    LoopProbe::closeAt = 3;  // pushed in the frame after the loss, seen while the loop idles
    EXPECT_EQ(runWindowed(app(), hidden(1000)), 0);
    EXPECT_EQ(LoopProbe::focusLostSeenAt, 3);
    EXPECT_EQ(Time::frameCount(), 3);
}

// A scripted run (a bound, nobody to give the focus back) sees the focus go
// and still runs to its end: a second window on the display must not hang it.
TEST_F(Loop, ARunThatDoesNotWaitForFocusSeesItGoAndRunsToItsBound) {
    LoopProbe::unfocusAt = 2;
    WindowRunOptions o = hidden(6);
    o.waitForFocus = false;
    EXPECT_EQ(runWindowed(app(), o), 0);
    EXPECT_EQ(LoopProbe::focusLostSeenAt, 3);
    EXPECT_EQ(Time::frameCount(), 6);
}

// A shown window is where the player left it: its size is written to the
// data folder when the run ends and the next window opens at that size, its
// automatic quality at the step it had settled at (two frames are too few
// to move it, so it is written back as read).
TEST_F(Loop, TheWindowOpensAtTheSizeAndQualityItWasLeftAt) {
    WindowRunOptions o = hidden(2);
    o.hidden = false;
    o.fixedStep = true;
    {
        std::ofstream(dataDir() / "window.json")
            << R"({"width": 400, "height": 260, "fullscreen": false, "quality": {"scale": 0.7, "shadows": 1024}})";
    }
    EXPECT_EQ(runWindowed(app(), o), 0);
    std::ifstream in(dataDir() / "window.json");
    const nlohmann::json g = nlohmann::json::parse(in);
    EXPECT_EQ(g["width"], 400);
    EXPECT_EQ(g["height"], 260);
    EXPECT_EQ(g["fullscreen"], false);
    EXPECT_TRUE(g["x"].is_number_integer());
    EXPECT_FLOAT_EQ(g["quality"]["scale"].get<float>(), 0.7f);
    EXPECT_EQ(g["quality"]["shadows"], 1024);
}

TEST_F(Loop, WithoutADisplayItFailsCleanly) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    WindowRunOptions o = hidden(3);
    o.screenshot = dataDir() / "never.png";
    EXPECT_EQ(runWindowed(app(), o), 1);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(o.screenshot));
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

}  // namespace
}  // namespace vt::test
