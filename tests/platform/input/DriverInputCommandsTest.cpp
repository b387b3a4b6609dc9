// The driver's "touch" and "key" commands, through vt::Driver on the game's
// first scene.

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;

class DriverInput : public AppFixture {
protected:
    // gtest's fatal assertions cannot be used in a constructor, so a scene that fails to open is
    // recorded as a failure and the test body still runs.
    DriverInput() : AppFixture({.seed = 3}) { EXPECT_TRUE(app().openFirstScene()); }
    // Advances the app through the driver's own "frames" command, so input and time both pass
    // through the interface under test.
    void frames(int n) { ok({{"cmd", "frames"}, {"n", n}}); }
};

// Follows two fingers from press to release. Commands only queue their events, so each group is
// followed by a "frames" command before anything is read.
TEST_F(DriverInput, TouchesShowAtTheNextFrameWithTheirPhases) {
    ok({{"cmd", "touch"}, {"finger", 0}, {"phase", "began"}, {"x", 640}, {"y", 400}});
    ok({{"cmd", "touch"}, {"finger", 1}, {"phase", "began"}, {"x", 100}, {"y", 700.5}});
    EXPECT_EQ(Input::touchCount(), 0) << "nothing happens before a frame runs";
    frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(touchOf(1)->position, Vector2(100, 700.5f));
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    ok({{"cmd", "touch"}, {"finger", 0}, {"phase", "moved"}, {"x", 660}, {"y", 390}});
    // The command spells it "cancelled" and the phase that comes out is `Canceled`. Finger 1 ends
    // this way while finger 0 goes on moving.
    ok({{"cmd", "touch"}, {"finger", 1}, {"phase", "cancelled"}, {"x", 100}, {"y", 700.5}});
    frames(1);
    EXPECT_EQ(touchOf(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touchOf(1)->phase, TouchPhase::Canceled);
    // Finger 0 drives the mouse axes: 660 - 640 = 20 and 390 - 400 = -10.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 20.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -10.f);

    ok({{"cmd", "touch"}, {"finger", 0}, {"phase", "ended"}, {"x", 660}, {"y", 390}});
    // Two frames are needed: the first still shows the touch as ended, and only the second has no
    // touches.
    frames(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DriverInput, KeysPressAndReleaseByNameAndVirtualButton) {
    ok({{"cmd", "key"}, {"key", "back"}, {"down", true}});
    ok({{"cmd", "key"}, {"key", "Space"}, {"down", true}});
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("back"));
    EXPECT_TRUE(Input::getKey("space"));
    ok({{"cmd", "key"}, {"key", "back"}, {"down", false}});
    // The release of "back" and the press of escape reach the same frame. As escape also stands
    // for "back", the button passes from one source to the other without an up edge.
    ok({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    frames(1);
    EXPECT_TRUE(Input::getKey("back")) << "escape keeps the back button held";
    EXPECT_FALSE(Input::getKeyUp("back"));
    EXPECT_TRUE(Input::getKeyDown("escape"));
}

TEST_F(DriverInput, MalformedRequestsAreRefusedWithAReason) {
    // `mentions` is text the error must contain, so a request refused for some other reason does
    // not pass.
    struct Case {
        json request;
        std::string mentions;
    };
    // Each request has one field missing, of the wrong type or out of range. 1e300 is a valid
    // double but far beyond the largest float. The coordinates are looked for with their quotes,
    // since a bare y would also be found inside "key".
    const std::vector<Case> cases = {
        {{{"cmd", "touch"}, {"phase", "began"}, {"x", 1}, {"y", 1}}, "finger"},
        {{{"cmd", "touch"}, {"finger", -1}, {"phase", "began"}, {"x", 1}, {"y", 1}}, "finger"},
        {{{"cmd", "touch"}, {"finger", 0.5}, {"phase", "began"}, {"x", 1}, {"y", 1}}, "finger"},
        {{{"cmd", "touch"}, {"finger", 0}, {"phase", "pressed"}, {"x", 1}, {"y", 1}}, "phase"},
        {{{"cmd", "touch"}, {"finger", 0}, {"phase", 3}, {"x", 1}, {"y", 1}}, "phase"},
        {{{"cmd", "touch"}, {"finger", 0}, {"phase", "began"}, {"x", "left"}, {"y", 1}}, "\"x\""},
        {{{"cmd", "touch"}, {"finger", 0}, {"phase", "began"}, {"x", 1}}, "\"y\""},
        {{{"cmd", "touch"}, {"finger", 0}, {"phase", "began"}, {"x", 1e300}, {"y", 1}}, "\"x\""},
        {{{"cmd", "key"}, {"down", true}}, "key"},
        {{{"cmd", "key"}, {"key", ""}, {"down", true}}, "key"},
        {{{"cmd", "key"}, {"key", 27}, {"down", true}}, "key"},
        {{{"cmd", "key"}, {"key", "back"}}, "down"},
        {{{"cmd", "key"}, {"key", "back"}, {"down", 1}}, "down"},
    };
    for (const Case& c : cases) {
        const json answer = ask(c.request);
        EXPECT_EQ(answer["ok"], false) << c.request.dump();
        // An answer without an "error" text falls back to an empty string, in which nothing is
        // found, so it fails here too.
        EXPECT_NE(answer.value("error", std::string()).find(c.mentions), std::string::npos)
            << c.request.dump() << " -> " << answer.dump();
    }
    // Injected events show only after a frame, so one has to run before their absence means
    // anything.
    frames(1);
    EXPECT_EQ(Input::touchCount(), 0) << "a refused request injects nothing";
    EXPECT_FALSE(Input::getKey("back"));
}

}  // namespace
}  // namespace vt::test
