// The game as a player starts it, in a window (under xvfb-run): the start-up
// path loads the GL driver and bakes the glyph atlas on other threads while
// it builds the first scene and opens the window, and must still draw the
// menu, text and all, and report when it did.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <variant>

#include "AppTestSupport.h"
#include "platform/ui/Picture.h"
#include "support/WindowSupport.h"

namespace vt::test {
namespace {

TEST(GameWindowCli, TheMenuOpensInAWindowWithItsTextsAndReportsItsStartUp) {
    if (auto why = noDisplay()) GTEST_SKIP() << *why;
    TempDir dir;
    const auto shot = dir.path() / "menu.png";
    const auto r = runCommand(std::string(VANTORRA_BINARY) + " --size 320x200 --scene Menu --frames 40 --frame-report --screenshot " +
                              quoted(shot) + " --data-dir " + quoted(dir.path()) + " 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* milestone : {"first scene built", "window open", "first frame of 'Menu'"})
        EXPECT_NE(r.out.find(milestone), std::string::npos) << milestone << "\n" << r.out;
    std::ifstream in(shot, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto decoded = decodePicture(png, {});
    const auto* image = std::get_if<RgbaImage>(&decoded);
    ASSERT_NE(image, nullptr) << "no readable screenshot";
    ASSERT_EQ(image->width, 320);
    ASSERT_EQ(image->height, 200);
    // The PLAY button's label (right of its triangle) is white on green; without the atlas nothing there is.
    int white = 0;
    for (int y = 84; y < 104; ++y)
        for (int x = 147; x < 190; ++x) {
            const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
        }
    EXPECT_GT(white, 30) << "the label's strokes: " << white;
    EXPECT_LT(white, 43 * 20 / 2) << "strokes, not a filled box";
}

}  // namespace
}  // namespace vt::test
