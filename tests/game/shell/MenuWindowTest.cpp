// The menu drawn in a hidden window (run under xvfb-run), at half the
// reference 1280×800: the city renders behind the page, and once the entry
// is over its buttons, the social button, the rate-us button and the follow
// button show where the layout puts them.

#include <gtest/gtest.h>

#include "support/PageWindowTest.h"

namespace vt::test {
namespace {

class MenuWindow : public PageWindowTest {};

TEST_F(MenuWindow, MenuShowsItsButtonsOverTheCity) {
    const RgbaImage shot = shotOf("Menu", 2.2);
    const PageProbe probes[] = {
        {"PLAY", 470, 420, {51, 158, 71}},
        {"SETTINGS", 220, 545, {51, 92, 153}},
        {"STORE", 740, 545, {217, 153, 26}},
        {"the achievements star", 95, 672, {255, 209, 38}},
        {"the social button", 1125, 725, {214, 69, 51}},
        {"the rate-us button", 1015, 712, {219, 77, 92}},
        {"the follow button, Facebook first", 1250, 128, {59, 89, 153}},
    };
    for (const PageProbe& p : probes) expectProbe(shot, p, 0);
    // The sky over the city, not the camera's plain background.
    const PageRgb sky = pixelAt(shot, 30, 30);
    EXPECT_GT(sky.r + sky.g + sky.b, 300) << "the 3D scene is drawn behind the page";
}

}  // namespace
}  // namespace vt::test
