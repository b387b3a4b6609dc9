// The game's window loop: it runs frames until a bound, the window closing
// or the game quitting, writes the asked-for screenshot on the way out, and
// fails cleanly where no window can open.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/WindowLoop.h"
#include "platform/core/Core.h"
#include "support/AppFixture.h"
#include "support/WindowSupport.h"

namespace vt::test {
namespace {

// Does something to the run at a given frame.
class LoopProbe : public Behaviour {
public:
    static inline int64_t quitAt = -1, closeAt = -1;
    static void reflect(Reflector<LoopProbe>&) {}

private:
    void update() override {
        if (Time::frameCount() == quitAt) Engine::current().requestQuit();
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
        LoopProbe::quitAt = LoopProbe::closeAt = -1;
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
