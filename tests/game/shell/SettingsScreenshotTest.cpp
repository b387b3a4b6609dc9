// The settings page drawn in a hidden window (run under xvfb-run), at half
// the reference 1280×800: the marker sits on the stop of the stored
// sensitivity, each switch shows the knob of its state, and the store
// button shows in the title bar.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/progress/PrefKeys.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

namespace vt::test {
namespace {

struct SettingsRgb {
    int r, g, b;
};

const SettingsRgb kSettingsMarker{217, 153, 26};  // the marker's centre, the store button
const SettingsRgb kSettingsOnKnob{51, 158, 71};
const SettingsRgb kSettingsOffKnob{102, 112, 128};

struct SettingsProbe {
    const char* what;
    int x, y;  // reference pixels (1280×800) from the top-left
    SettingsRgb colour;
};

struct SettingsShotCase {
    const char* name;
    std::function<void()> store;
    std::vector<SettingsProbe> probes;
};

constexpr int kSettingsScale = 2;  // reference pixels per window pixel

class SettingsScreenshot : public EngineFixture, public ::testing::WithParamInterface<SettingsShotCase> {
protected:
    SettingsScreenshot()
        : EngineFixture({.seed = 5, .screenWidth = 1280 / kSettingsScale, .screenHeight = 800 / kSettingsScale}) {}
    void SetUp() override {
        std::string why;
        if (!Window::displayAvailable(&why)) GTEST_SKIP() << "window tests need a display (run under xvfb-run): " << why;
        WindowOptions o;
        o.hidden = true;
        renderer().openWindow(o);
    }
    Renderer& renderer() { return engine().system<Renderer>(); }

    static bool colourNear(const RgbaImage& shot, const SettingsProbe& p, int radius = 2) {
        const int px = p.x / kSettingsScale, py = p.y / kSettingsScale;
        for (int y = py - radius; y <= py + radius; ++y)
            for (int x = px - radius; x <= px + radius; ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 4;
                const auto close = [](int got, int want) { return std::abs(got - want) < 30; };
                if (close(shot.pixels[i], p.colour.r) && close(shot.pixels[i + 1], p.colour.g) &&
                    close(shot.pixels[i + 2], p.colour.b))
                    return true;
            }
        return false;
    }
};

TEST_P(SettingsScreenshot, TheMarkerAndTheSwitchesShowWhatIsStored) {
    const SettingsShotCase& c = GetParam();
    c.store();
    ASSERT_TRUE(engine().loadSceneNow("Settings"));
    advance(0.8);  // the cover's fade is over
    const RgbaImage shot = renderer().readFrame();
    ASSERT_EQ(shot.width, 1280 / kSettingsScale);
    EXPECT_EQ(renderer().glErrorCount(), 0);
    for (const SettingsProbe& p : c.probes) EXPECT_TRUE(colourNear(shot, p)) << p.what << " at (" << p.x << ", " << p.y << ")";
    // The marker has left the stop it does not stand on.
    const bool fastest = keys::playerIndx.get() == 7;
    EXPECT_FALSE(colourNear(shot, {"the other stop", fastest ? 676 : 892, 298, kSettingsMarker}));
}

const SettingsShotCase kSettingsShots[] = {
    {"FreshInstall", [] {},
     {{"the marker on stop 4", 676, 298, kSettingsMarker},
      {"music on", 563, 503, kSettingsOnKnob},
      {"sound on", 1033, 503, kSettingsOnKnob},
      {"the store button", 1015, 80, kSettingsMarker}}},
    {"FastestMusicOff",
     [] {
         keys::sensitivity.set(6);
         keys::playerIndx.set(7);
         keys::musicKey.set(1);
     },
     {{"the marker on stop 7", 892, 298, kSettingsMarker},
      {"music off", 491, 503, kSettingsOffKnob},
      {"sound on", 1033, 503, kSettingsOnKnob}}},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsScreenshot, ::testing::ValuesIn(kSettingsShots),
                         [](const ::testing::TestParamInfo<SettingsShotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::test
