// Window events reach the engine's input the way the game expects: the
// mouse as finger 0 from the bottom-left, keys by lower-case name, and the
// keyboard shortcuts as the virtual buttons. No display needed.

#include <gtest/gtest.h>

#include <SDL.h>

#include "RenderTestSupport.h"
#include "platform/input/Input.h"
#include "platform/render/EventMapper.h"

namespace vt::test {
namespace {

// Feeds hand-built SDL events to an EventMapper and checks its two outputs. Keys, touches and axes
// are read from Input, and only after engine().runFrame() has taken them in; window matters such
// as quit, focus and resize come back at once in WindowSignals. The builders zero the event and
// fill in only what a test needs, so no SDL window is involved. Window y counts down from the top
// and game y up from the bottom, so on a 200-pixel-high screen shown at its own size, y becomes
// 199 - y.
SDL_Event keyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event buttonEvent(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motionEvent(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Starts with the 320 x 200 game filling a window of the same size, so window and game pixels
// match except for the direction of y.
class Mapping : public RenderTest {
protected:
    Mapping() { mapper.setScreenMapping({0, 0, 320, 200}, 320, 200); }
    // Returns fresh signals for each event, so a flag that is set can only come from that event.
    WindowSignals send(const SDL_Event& e) {
        WindowSignals s;
        mapper.handle(e, s);
        return s;
    }
    EventMapper mapper;
};

struct KeyCase {
    SDL_Keycode sym;
    // The key's own name comes first, followed by the virtual button it drives, if it has one.
    std::vector<std::string> held;  // what reads as held while it is down
};

TEST_F(Mapping, KeysGoByNameAndShortcutsDriveTheVirtualButtons) {
    const KeyCase cases[] = {
        {SDLK_SPACE, {"space", "fire"}}, {SDLK_LCTRL, {"left ctrl", "fire"}}, {SDLK_z, {"z", "zoom"}},
        {SDLK_q, {"q", "weapon"}},       {SDLK_TAB, {"tab", "weapon"}},       {SDLK_ESCAPE, {"escape", "back"}},
        {SDLK_a, {"a"}},                 {SDLK_LSHIFT, {"left shift"}},
    };
    const char* const virtuals[] = {"fire", "zoom", "weapon", "back"};
    for (const KeyCase& c : cases) {
        send(keyEvent(c.sym, true));
        engine().runFrame();
        for (const std::string& name : c.held) {
            EXPECT_TRUE(Input::getKey(name)) << name;
            EXPECT_TRUE(Input::getKeyDown(name)) << name;
        }
        // Virtual buttons the case doesn't list must stay up, so plain keys such as "a" are
        // checked against all four.
        for (const char* v : virtuals) {
            if (std::find(c.held.begin(), c.held.end(), v) == c.held.end()) {
                EXPECT_FALSE(Input::getKey(v)) << v << " from " << c.held[0];
            }
        }
        send(keyEvent(c.sym, false));
        engine().runFrame();
        for (const std::string& name : c.held) EXPECT_FALSE(Input::getKey(name)) << name;
    }
}

TEST_F(Mapping, AVirtualButtonIsHeldWhileAnyOfItsKeysIs) {
    send(keyEvent(SDLK_SPACE, true));
    send(buttonEvent(SDL_BUTTON_RIGHT, true, 5, 5));
    engine().runFrame();
    // Ctrl goes down before space comes up, within one frame, so fire always has a key holding it.
    // The repeat comes after the release: counted as a press, it would make space read as held.
    send(keyEvent(SDLK_LCTRL, true));
    send(keyEvent(SDLK_SPACE, false));
    send(keyEvent(SDLK_SPACE, true, /*repeat*/ true));  // auto-repeat is not a press
    engine().runFrame();
    EXPECT_TRUE(Input::getKey("fire"));
    EXPECT_FALSE(Input::getKeyUp("fire")) << "handing over from space to ctrl does not release fire";
    EXPECT_FALSE(Input::getKey("space"));
    EXPECT_TRUE(Input::getKey("zoom")) << "the right mouse button zooms";
    send(keyEvent(SDLK_LCTRL, false));
    send(buttonEvent(SDL_BUTTON_RIGHT, false, 5, 5));
    engine().runFrame();
    EXPECT_FALSE(Input::getKey("fire"));
    EXPECT_TRUE(Input::getKeyUp("fire"));
    EXPECT_FALSE(Input::getKey("zoom"));
}

TEST_F(Mapping, TheLeftButtonIsFingerZeroFromTheBottomLeft) {
    struct Step {
        SDL_Event event;
        TouchPhase phase;
        Vector2 at;
    };
    // Window y 20 becomes 199 - 20 = 179, and 40 becomes 159.
    const Step steps[] = {
        {buttonEvent(SDL_BUTTON_LEFT, true, 10, 20), TouchPhase::Began, {10, 179}},
        {motionEvent(30, 40), TouchPhase::Moved, {30, 159}},
        {buttonEvent(SDL_BUTTON_LEFT, false, 30, 40), TouchPhase::Ended, {30, 159}},
    };
    for (const Step& s : steps) {
        send(s.event);
        engine().runFrame();
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::getTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.at);
    }
    // The ended touch is reported for one frame and is gone in the next.
    engine().runFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    send(motionEvent(100, 0));
    engine().runFrame();
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not touching";
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 199, 0));
}

TEST_F(Mapping, LosingFocusLetsGoOfEverything) {
    send(keyEvent(SDLK_SPACE, true));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 50, 50));
    engine().runFrame();
    const WindowSignals s = send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(s.focus.has_value());
    EXPECT_FALSE(*s.focus);
    engine().runFrame();
    EXPECT_FALSE(Input::getKey("fire"));
    EXPECT_FALSE(Input::getKey("space"));
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch is still listed for this frame, as cancelled rather than ended, so the game can
    // tell it from a finger lifted on purpose.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(Mapping, WindowSignals) {
    EXPECT_TRUE(send(keyEvent(SDLK_F11, true)).toggleFullscreen);
    EXPECT_FALSE(send(keyEvent(SDLK_F11, false)).toggleFullscreen);
    EXPECT_TRUE(send(windowEvent(SDL_WINDOWEVENT_CLOSE)).quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(send(quit).quit);
    EXPECT_TRUE(send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).focus, std::optional<bool>(true));
}

TEST_F(Mapping, ALetterboxedWindowMapsOntoTheGameScreen) {
    // A 840 x 400 window showing a 320 x 200 game: 640 x 400 in the middle.
    mapper.setScreenMapping(fitViewport(840, 400, 320, 200), 320, 200);
    // The picture is drawn at twice its size, with a bar of (840 - 640) / 2 = 100 on each side. So
    // window x 420 gives (420 - 100) / 2 = 160, and x 0 gives -50, which is not clamped to the
    // screen.
    EXPECT_EQ(mapper.toScreen(100, 0), Vector2(0, 199));
    EXPECT_EQ(mapper.toScreen(420, 200), Vector2(160, 99));
    EXPECT_EQ(mapper.toScreen(0, 0).x, -50) << "the bars lie off the game screen";
}

struct FitCase {
    int ow, oh, lw, lh;
    ViewportRect expected;
};

TEST(FitViewport, KeepsTheGameScreensShape) {
    // The smaller of the two scales wins and the rest is split evenly. For 1920 x 1080 the scales
    // are 1.5 and 1.35: 1.35 gives 1728 x 1080, with (1920 - 1728) / 2 = 96 on the left. A window
    // of no size gives an empty rectangle.
    const FitCase cases[] = {
        {1280, 800, 1280, 800, {0, 0, 1280, 800}},   {1920, 1080, 1280, 800, {96, 0, 1728, 1080}},
        {800, 800, 1280, 800, {0, 150, 800, 500}},   {2560, 1600, 1280, 800, {0, 0, 2560, 1600}},
        {0, 0, 1280, 800, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        const ViewportRect v = fitViewport(c.ow, c.oh, c.lw, c.lh);
        EXPECT_EQ(v, c.expected) << c.ow << "x" << c.oh << " -> " << v.x << "," << v.y << " " << v.width << "x" << v.height;
    }
}

// Sets only the movement and leaves the position at zero, for the captured mouse, where movement
// is what counts.
SDL_Event relativeMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

TEST_F(Mapping, CapturedTheMouseLooksAndItsLeftButtonIsAKey) {
    send(buttonEvent(SDL_BUTTON_LEFT, true, 10, 10));
    mapper.setCaptured(true);
    engine().runFrame();  // the press shows, and its cancel in the next frame
    engine().runFrame();
    EXPECT_FALSE(Input::getMouseButton(0)) << "a press of finger 0 is cancelled when the mouse is captured";
    send(relativeMotion(6, 4));
    // Both moves fall in one frame and add up: 6 + 2 = 8 across, and 4 - 1 = 3 down, which reads
    // as -3 with y pointing up.
    send(relativeMotion(2, -1));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 0, 0));
    engine().runFrame();
    // 320x200 shown in 320x200: one window pixel is one screen pixel; y points up.
    EXPECT_EQ(Input::mouseMotion(), Vector2(8, -3));
    EXPECT_TRUE(Input::getKey("mouse left"));
    EXPECT_TRUE(Input::getKey("fire"));
    EXPECT_TRUE(Input::touches().empty());
    // No button-up event is sent, so ending the capture must itself release the key.
    mapper.setCaptured(false);
    engine().runFrame();
    EXPECT_FALSE(Input::getKey("mouse left")) << "let go when the capture ends";
    send(buttonEvent(SDL_BUTTON_LEFT, true, 40, 50));
    engine().runFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0)) << "free again, the left button is finger 0";
}

TEST_F(Mapping, ControllerButtonsAndAxesArePadKeysAndAxes) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 3;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    send(b);
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.which = 3;
    a.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    // The negative end reaches one step further than the positive one: -32768 / 32767 would give
    // about 1.00003 in size, which EXPECT_FLOAT_EQ does not accept as 1.
    a.caxis.value = -32768;  // pushed forward
    send(a);
    a.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    a.caxis.value = 32767;
    send(a);
    engine().runFrame();
    EXPECT_TRUE(Input::getKey("pad y"));
    EXPECT_TRUE(Input::getKey("weapon"));
    EXPECT_FLOAT_EQ(Input::padAxis("pad righty"), 1.f) << "forward is up";
    EXPECT_FLOAT_EQ(Input::padAxis("pad lefttrigger"), 1.f);
    // The fully pulled left trigger also works as a button and holds zoom, besides being readable
    // as an axis.
    EXPECT_TRUE(Input::getKey("zoom"));
    b.type = SDL_CONTROLLERBUTTONUP;
    send(b);
    engine().runFrame();
    EXPECT_FALSE(Input::getKey("pad y"));
}

}  // namespace
}  // namespace vt::test
