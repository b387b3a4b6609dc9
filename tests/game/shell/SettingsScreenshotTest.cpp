// The settings page drawn in a hidden window (run under xvfb-run), at half
// the reference 1280×800: the marker sits on the stop of the stored
// sensitivity, each switch shows the knob of its state, and the store
// button shows in the title bar.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/progress/PrefKeys.h"
#include "support/PageWindowTest.h"

namespace vt::test {
namespace {

const PageRgb kSettingsMarker{217, 153, 26};  // the marker's centre, the store button
const PageRgb kSettingsOnKnob{51, 158, 71};
const PageRgb kSettingsOffKnob{102, 112, 128};

struct SettingsShotCase {
    const char* name;
    std::function<void()> store;
    std::vector<PageProbe> probes;
};

class SettingsScreenshot : public PageWindowTest, public ::testing::WithParamInterface<SettingsShotCase> {};

TEST_P(SettingsScreenshot, TheMarkerAndTheSwitchesShowWhatIsStored) {
    const SettingsShotCase& c = GetParam();
    c.store();
    const RgbaImage shot = shotOf("Settings", 0.8);  // the cover's fade is over
    for (const PageProbe& p : c.probes) expectProbe(shot, p, 2);
    // The marker has left the stop it does not stand on.
    const bool fastest = keys::playerIndx.get() == 7;
    EXPECT_FALSE(colourNear(shot, {"the other stop", fastest ? 676 : 892, 298, kSettingsMarker}, 2));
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
