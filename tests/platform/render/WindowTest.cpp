// The window itself (under xvfb-run): its size, the letterboxed game screen
// inside it, and F11.

#include <gtest/gtest.h>

#include <SDL.h>

#include "RenderTestSupport.h"
#include "platform/core/Settings.h"

namespace vt::test {
namespace {

class Windowed : public WindowTest {
protected:
    // Dereferences the renderer's window pointer directly, so call it only while a window is open.
    Window& window() { return *renderer().window(); }
};

TEST_F(Windowed, OpensAtTheGameScreensSize) {
    EXPECT_EQ(window().width(), 320);
    EXPECT_EQ(window().height(), 200);
    EXPECT_EQ(window().viewport(), (ViewportRect{0, 0, window().drawableWidth(), window().drawableHeight()}));
    EXPECT_TRUE(window().focused());
    EXPECT_FALSE(window().closeRequested());
    EXPECT_FALSE(window().glVersion().empty());
    EXPECT_THROW(renderer().openWindow(), std::logic_error) << "one window at a time";
}

TEST_F(Windowed, AnotherScreenShapeIsLetterboxed) {
    window().setLogicalSize(160, 200);  // a tall game screen in a wide window
    // The height already fits (200 of 200), so the scale stays 1 and 320 - 160 = 160 columns are
    // spare. Half go on each side, which puts the viewport at x 80.
    EXPECT_EQ(window().viewport(), (ViewportRect{80, 0, 160, 200}));
    camera({}).getComponent<Camera>()->backgroundColor = Color(0, 0, 1);
    engine().runFrame();
    const RgbaImage img = frame();
    EXPECT_EQ(img.width, 160) << "the frame is drawn at the game screen's size";
    EXPECT_EQ(img.height, 200);
}

TEST_F(Windowed, F11TogglesFullscreen) {
    auto pressF11 = [] {
        // The release is queued with the press, so the next call starts from a key that is up
        // again.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
        }
    };
    pressF11();
    // SDL_PushEvent only queues the events; the window reacts once they are pumped.
    window().pumpEvents();
    EXPECT_TRUE(window().fullscreen());
    // Comparing with a JSON boolean also checks the stored type: a 1 or the text "true" would not
    // be equal.
    EXPECT_EQ(Settings::raw("window.fullscreen"), nlohmann::json(true)) << "remembered for the next window";
    pressF11();
    window().pumpEvents();
    EXPECT_FALSE(window().fullscreen());
    EXPECT_EQ(Settings::raw("window.fullscreen"), nlohmann::json(false));
}

TEST_F(Windowed, AClosedWindowAsksToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    window().pumpEvents();
    EXPECT_TRUE(window().closeRequested());
}

}  // namespace
}  // namespace vt::test
