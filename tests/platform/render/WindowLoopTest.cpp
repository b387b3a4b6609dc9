// The game's window loop: it runs frames until a bound, the window closing
// or the game quitting, writes the asked-for screenshot on the way out, and
// fails cleanly where no window can open.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "app/GameApp.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"
#include "platform/render/Window.h"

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

class Loop : public ::testing::Test {
protected:
    Loop() {
        Log::setStderrLevel(LogLevel::Error);
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("vt-loop-" + std::to_string(rd()));
        AppOptions o;
        o.headless = false;
        o.dataDir = dir_;
        o.assetsDir = VANTORRA_TEST_DATA;
        o.width = 320;
        o.height = 200;
        o.seed = 5;
        app_.emplace(o);
        LoopProbe::quitAt = LoopProbe::closeAt = -1;
        app_->engine().createObject("Probe").addComponent<LoopProbe>();
    }
    ~Loop() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        Log::setStderrLevel(LogLevel::Info);
    }
    void SetUp() override {
        std::string why;
        if (!Window::displayAvailable(&why)) GTEST_SKIP() << "window tests need a display (run under xvfb-run): " << why;
    }
    WindowRunOptions hidden(std::optional<int64_t> frames) {
        WindowRunOptions o;
        o.hidden = true;
        o.frames = frames;
        return o;
    }

    std::filesystem::path dir_;
    std::optional<GameApp> app_;
};

TEST_F(Loop, RunsToItsBoundAndWritesTheScreenshot) {
    WindowRunOptions o = hidden(3);
    o.screenshot = dir_ / "end.png";
    EXPECT_EQ(runWindowed(*app_, o), 0);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_GT(Time::unscaledTime(), 0.f) << "frames get the measured time";
    EXPECT_GT(std::filesystem::file_size(o.screenshot), 100u);
}

TEST_F(Loop, StopsWhenTheGameQuits) {
    LoopProbe::quitAt = 4;
    EXPECT_EQ(runWindowed(*app_, hidden(1000)), 0);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST_F(Loop, StopsWhenTheWindowCloses) {
    LoopProbe::closeAt = 2;  // seen by the event pump before the next frame
    EXPECT_EQ(runWindowed(*app_, hidden(1000)), 0);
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
    o.screenshot = dir_ / "never.png";
    EXPECT_EQ(runWindowed(*app_, o), 1);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(o.screenshot));
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

}  // namespace
}  // namespace vt::test
