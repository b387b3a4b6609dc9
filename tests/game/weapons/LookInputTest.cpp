// The right stick's dead zone and response curve, and how the settings
// page's rebinding rewrites a binding.

#include <cmath>

#include "game/shell/ControlsSettings.h"
#include "game/weapons/LookInput.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

struct StickCase {
    Vector2 raw;
    float deadZone, curve;
    Vector2 shaped;
};

TEST(LookInputTest, TheStickHasARadialDeadZoneAndARisingResponse) {
    const StickCase cases[] = {
        {{0.1f, 0.1f}, 0.15f, 2, {0, 0}},           // inside the dead zone (0.14 from the centre)
        {{0.15f, 0}, 0.15f, 2, {0, 0}},             // on its edge
        {{1, 0}, 0.15f, 2, {1, 0}},                 // full travel
        {{-1, 0}, 0.15f, 2, {-1, 0}},
        {{0.575f, 0}, 0.15f, 1, {0.5f, 0}},         // linear: half way past the dead zone
        {{0.575f, 0}, 0.15f, 2, {0.25f, 0}},        // squared: a quarter
        {{0, -0.575f}, 0.15f, 2, {0, -0.25f}},
        {{0.6f, 0.8f}, 0, 1, {0.6f, 0.8f}},         // diagonal keeps its direction
        {{2, 0}, 0.15f, 2, {1, 0}},                 // past full travel
        {{0.5f, 0}, 7, 2, {0, 0}},                  // a dead zone past 0.9 is taken as 0.9
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.raw.x << "," << c.raw.y << " dz " << c.deadZone << " curve " << c.curve);
        const Vector2 out = look::shapeStick(c.raw, c.deadZone, c.curve);
        EXPECT_NEAR(out.x, c.shaped.x, 1e-4);
        EXPECT_NEAR(out.y, c.shaped.y, 1e-4);
    }
}

struct RebindCase {
    std::vector<std::string> before;
    std::string pressed;
    std::vector<std::string> after;
};

TEST(LookInputTest, ARebindReplacesTheEntriesOfItsKindOnly) {
    const RebindCase cases[] = {
        {{"space", "left ctrl", "mouse left", "pad righttrigger"}, "f", {"f", "mouse left", "pad righttrigger"}},
        {{"space", "mouse left", "pad righttrigger"}, "mouse middle", {"mouse middle", "space", "pad righttrigger"}},
        {{"q", "tab", "pad y"}, "pad x", {"pad x", "q", "tab"}},
        {{"q", "pad y"}, "q", {"q", "pad y"}},
        {{}, "g", {"g"}},
    };
    for (const RebindCase& c : cases) {
        SCOPED_TRACE(c.pressed);
        EXPECT_EQ(shell::ControlsSettings::rebound(c.before, c.pressed), c.after);
    }
    EXPECT_EQ(shell::ControlsSettings::shown({"space", "pad a"}), "SPACE, PAD A");
    EXPECT_EQ(shell::ControlsSettings::shown({}), "-");
}

}  // namespace
}  // namespace vt::test
