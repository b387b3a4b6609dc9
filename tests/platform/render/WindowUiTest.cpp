// The UI pass, the movie card and screenshots in a hidden window (run under
// xvfb-run): fills cover their share, text shows where it is laid out, and
// screenshots are real PNG files of the frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "RenderTestSupport.h"
#include "platform/visual/MoviePlayer.h"
#include "platform/ui/Ui.h"

namespace vt::test {
namespace {

// Fixture for UI tests that read pixels back. A test builds elements under one canvas, calls
// step() and probes the returned frame. Elements keep their default centred placement, so a size
// alone fixes their screen rect: 200 wide on a 320 wide canvas starts at (320 - 200) / 2 = 60.
class UiDrawing : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this override has to stop
        // by itself before it builds anything.
        if (IsSkipped()) return;
        canvas_ = &engine().createObject("Canvas");
        canvas_->addComponent<Canvas>().referenceResolution = {320, 200};  // reference pixels are screen pixels
    }
    GameObject& element(const std::string& name, Vector2 size) {
        GameObject& g = engine().createObject(name, &canvas_->transform());
        g.addComponent<RectTransform>().sizeDelta = size;
        return g;
    }
    // Returns the component by reference, so a test can still change its fill, sprite or colour
    // before the next step().
    Image& image(Vector2 size, Color color) {
        auto& img = element("Image", size).addComponent<Image>();
        img.color = color;
        return img;
    }
    // Runs a frame before reading back, so changes made since the last call are in the picture.
    RgbaImage step() {
        engine().runFrame();
        return frame();
    }
    // Counts the matching pixels with x0 <= x < x1 and y0 <= y < y1, after clamping the box to the
    // image. Each match adds 1 because the bool converts to int, so 60, 50, 260, 150 looks at 200
    // * 100 = 20000 pixels.
    static int countIn(const RgbaImage& img, int x0, int y0, int x1, int y1, bool (*match)(Rgb)) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += match(pixel(img, x, y));
        return n;
    }
    // Null until SetUp gets past its skip check; the object is created through the engine and is
    // not deleted here.
    GameObject* canvas_ = nullptr;
};

struct FillCase {
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: the cases below use 0 for left and 1 for right with
    // Horizontal, and 0 for bottom with Vertical.
    int origin;
    // Two probe points (from the top-left): one inside the filled part, one in the cut part.
    int inX, inY, outX, outY;
};

class Fills : public UiDrawing, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, HalfAFillCoversHalfItsRect) {
    const FillCase& c = GetParam();
    Image& bar = image({200, 100}, Color::red());  // x 60..260, y 50..150 on the screen
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.setFillAmount(0.5f);
    const RgbaImage img = step();
    const int covered = countIn(img, 60, 50, 260, 150, reddish);
    // Half of 20000 is 10000, and the tolerance is 20000 / 25 = 800 pixels, which leaves room for
    // edges and the slanted cut of a radial fill.
    EXPECT_NEAR(covered, 200 * 100 / 2, 200 * 100 / 25) << "about half of the rect";
    EXPECT_TRUE(reddish(pixel(img, c.inX, c.inY))) << pixel(img, c.inX, c.inY);
    EXPECT_FALSE(reddish(pixel(img, c.outX, c.outY))) << pixel(img, c.outX, c.outY);
    // Looks at the strip above the rect and stops five rows short of its top edge at y 50, so a
    // soft edge does not count.
    EXPECT_EQ(countIn(img, 0, 0, 320, 45, reddish), 0) << "nothing outside the rect";
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// In the radial case a clockwise sweep from the bottom crosses the left side first, so half a turn
// covers x 60..160: the probe at 80 is filled and the one at 240 is not.
INSTANTIATE_TEST_SUITE_P(Methods, Fills,
                         ::testing::Values(FillCase{"from_left", FillMethod::Horizontal, 0, 70, 100, 250, 100},
                                           FillCase{"from_right", FillMethod::Horizontal, 1, 250, 100, 70, 100},
                                           FillCase{"from_bottom", FillMethod::Vertical, 0, 160, 140, 160, 60},
                                           FillCase{"radial_clockwise_from_bottom", FillMethod::Radial360, 0, 80, 100, 240, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// All three channels must be high, which rejects pure red or blue but still accepts the brighter
// blended pixels at a letter's edge.
bool whitish(Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; }

TEST_F(UiDrawing, TextShowsWhereItIsLaidOut) {
    GameObject& g = element("Label", {200, 60});  // x 60..260, y 70..130
    auto& t = g.addComponent<Text>();
    t.text = "HELLO";
    t.fontSize = 40;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    const RgbaImage img = step();
    const int inside = countIn(img, 60, 70, 260, 130, whitish);
    EXPECT_GT(inside, 400) << "the letters' strokes";
    EXPECT_LT(inside, 200 * 60 / 2) << "strokes, not a filled box";
    // The strips above and below stop five rows away from the label's rect (y 70..130), and
    // neither may hold any ink.
    EXPECT_EQ(countIn(img, 0, 0, 320, 65, whitish) + countIn(img, 0, 135, 320, 200, whitish), 0);
    // Centred: about as much ink left of the middle as right of it.
    const int left = countIn(img, 60, 70, 160, 130, whitish), right = countIn(img, 160, 70, 260, 130, whitish);
    // The allowed difference scales with the ink: with 2000 bright pixels in all, the two halves
    // may differ by 500.
    EXPECT_NEAR(left, right, inside / 4);
    t.text = "";
    EXPECT_EQ(countIn(step(), 60, 70, 260, 130, whitish), 0);
}

TEST_F(UiDrawing, SpritesComeFromPicturesAndMissingOnesFallBackToColour) {
    // Two RGBA pixels of four bytes each. Stretched over x 110..210 they meet at x 160, so probes
    // at 115 and 205 stay well clear of any blending at the seam.
    RgbaImage stripes{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};  // red | blue
    renderer().setImage("halves", stripes);
    Image& pic = image({100, 100}, Color::white());  // x 110..210
    pic.sprite = "halves";
    RgbaImage img = step();
    EXPECT_TRUE(reddish(pixel(img, 115, 100))) << pixel(img, 115, 100);
    EXPECT_TRUE(bluish(pixel(img, 205, 100))) << pixel(img, 205, 100);
    // A picture file in the assets, decoded the way downloaded pictures are
    // (the top of this tile is a light grey-blue, its bottom dark).
    pic.sprite = VANTORRA_ASSETS_DIR "/remote/pictures/moregames_target.png";
    img = step();
    EXPECT_GT(pixel(img, 160, 55).b, 150) << pixel(img, 160, 55);
    EXPECT_LT(pixel(img, 112, 148).b, 130) << pixel(img, 112, 148);
    pic.sprite = "no-such-picture";
    // Green appears in neither half of the stripes, so a full green channel with the new tint
    // points to the fallback and not to the earlier picture.
    pic.color = Color(0, 1, 0);
    img = step();
    EXPECT_EQ(pixel(img, 160, 100).g, 255) << "a missing picture draws the plain colour";
    bool warned = false;
    // Scans the log from sequence 0 and only asks whether the name appears, not how often.
    for (const auto& l : Log::since(0)) warned |= l.text.find("no-such-picture") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(UiDrawing, AMovieCoversTheScreenForItsLength) {
    // A red backdrop over the whole screen: any reddish pixel during the movie means that the card
    // leaves a gap, and red at the corner afterwards means that it has gone.
    Image& back = image({320, 200}, Color::red());
    (void)back;
    MoviePlayer::play("Vantorra", 0.5f);
    RgbaImage img = step();
    EXPECT_LT(pixel(img, 5, 5).r, 30) << "dark card";
    EXPECT_GT(countIn(img, 0, 60, 320, 140, whitish), 100) << "with its title";
    EXPECT_EQ(countIn(img, 0, 0, 320, 200, reddish), 0);
    // At 60 frames a second these 30 frames make up the 0.5 s; the step() before and the one after
    // add a frame each, so the last picture is taken past the end.
    engine().runFrames(30);
    EXPECT_TRUE(reddish(pixel(step(), 5, 5))) << "over after half a second";
}

class Screenshots : public WindowTest {
protected:
    // Makes a fresh directory with a random suffix and remembers it for the destructor. Only the
    // latest one is remembered, so call this once per test.
    std::filesystem::path temp(const std::string& name) {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("vt-render-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        return dir_ / name;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, and the
    // empty check covers tests that never called temp().
    ~Screenshots() override {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

// Reads four bytes, highest first, so at + 3 must lie inside the string. The cast to uint8_t comes
// first because char may be signed and a byte such as 0xC8 would otherwise widen to 0xFFFFFFC8.
// Bytes 00 00 01 40 give 256 + 64 = 320.
uint32_t bigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
           uint32_t(uint8_t(s[at + 3]));
}

TEST_F(Screenshots, WritesThePngOfTheFrame) {
    camera({}).getComponent<Camera>()->backgroundColor = Color(0, 0, 1);
    engine().runFrame();
    const auto file = temp("shot.png");
    const ScreenshotResult r = renderer().screenshot(file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 200);
    std::ifstream in(file, std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 33 bytes are the 8-byte PNG signature plus the whole IHDR chunk (4 length, 4 type, 13 data,
    // 4 checksum). The check is an ASSERT because the reads below rely on that length.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The width follows the signature, chunk length and chunk type, at 8 + 4 + 4 = 16; the height
    // is the next four bytes, at 20.
    EXPECT_EQ(bigEndian(png, 16), 320u);
    EXPECT_EQ(bigEndian(png, 20), 200u);

    // The folder is never created, so the file cannot be written, and the error has to name the
    // path.
    const ScreenshotResult bad = renderer().screenshot(dir_ / "missing-folder" / "shot.png");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("missing-folder"), std::string::npos) << bad.error;
}

TEST_F(Screenshots, NeedAWindow) {
    renderer().closeWindow();
    const auto file = temp("none.png");
    const ScreenshotResult r = renderer().screenshot(file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no window"), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(renderer().readFrame().pixels.empty());
}

TEST_F(Screenshots, BeforeAnyFrameOneIsDrawn) {
    camera({}).getComponent<Camera>()->backgroundColor = Color(1, 0, 0);
    // No runFrame() comes first, so the red background can only show if asking for the frame
    // causes one to be drawn.
    const RgbaImage img = frame();
    ASSERT_EQ(img.width, 320);
    EXPECT_EQ(pixel(img, 0, 0).r, 255);
}

}  // namespace
}  // namespace vt::test
