// The driver's "screenshot" in a headless session: it draws the scene as it
// stands into a hidden window and writes a PNG, without running a frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "support/AppFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Counts the updates it gets: a screenshot must give none.
class UpdateProbe : public Behaviour {
public:
    int updates = 0;
    static void reflect(Reflector<UpdateProbe>&) {}

private:
    void update() override { ++updates; }
};

// A PNG's size from its header chunk; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be32(16), be32(20)};
}

class DriverScreenshot : public AppFixture {
protected:
    DriverScreenshot()
        : AppFixture({.assetsDir = testData("render"), .seed = 11, .screenWidth = 320, .screenHeight = 200}) {
        EXPECT_TRUE(app().openFirstScene());
    }

    // The scene has a red box straight ahead of its camera; this adds a blue
    // square in the UI's top-left corner.
    UpdateProbe& buildUi() {
        Engine& e = engine();
        GameObject& canvas = e.createObject("Canvas");
        canvas.addComponent<Canvas>().referenceResolution = {320, 200};
        GameObject& corner = e.createObject("Corner", &canvas.transform());
        auto& rect = corner.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        rect.sizeDelta = {40, 40};
        corner.addComponent<Image>().color = Color(0.1f, 0.1f, 0.9f);
        return canvas.addComponent<UpdateProbe>();
    }
};

// A full disk shows only at the flush or the close: every write is checked.
TEST_F(DriverScreenshot, AWriteThatFailsIsAnErrorNotASuccess) {
    if (!Window::displayAvailable()) GTEST_SKIP() << "screenshots need a display (run under xvfb-run)";
    for (const std::filesystem::path& file : {std::filesystem::path("/dev/full"), dataDir() / "no-such-folder" / "x.png"}) {
        SCOPED_TRACE(file.string());
        const json answer = ask({{"cmd", "screenshot"}, {"file", file.string()}});
        EXPECT_EQ(answer.value("ok", true), false) << answer.dump();
        EXPECT_NE(answer.value("error", "").find("cannot write"), std::string::npos) << answer.dump();
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "a device is never removed";
}

TEST_F(DriverScreenshot, DrawsTheSceneAsItStandsWithoutRunningAFrame) {
    if (!Window::displayAvailable()) GTEST_SKIP() << "screenshots need a display (run under xvfb-run)";
    const UpdateProbe& probe = buildUi();
    const std::filesystem::path file = dataDir() / "shot.png";

    const json answer = ask({{"cmd", "screenshot"}, {"file", file.string()}});
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
    EXPECT_EQ(answer["width"], 320);
    EXPECT_EQ(answer["height"], 200);
    EXPECT_EQ(pngSize(file), std::make_pair(320, 200));

    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(ask({{"cmd", "scene"}})["frame"], 0);
    EXPECT_EQ(probe.updates, 0);

    const RgbaImage shown = Renderer::current().readFrame();
    EXPECT_TRUE(reddish(pixel(shown, 160, 100))) << pixel(shown, 160, 100);
    EXPECT_TRUE(bluish(pixel(shown, 10, 10))) << pixel(shown, 10, 10);

    // The session goes on as before, and later shots reuse the window.
    EXPECT_EQ(ask({{"cmd", "frames"}, {"n", 2}})["frame"], 2);
    EXPECT_EQ(ask({{"cmd", "screenshot"}, {"file", (dataDir() / "again.png").string()}}).value("ok", false), true);
    EXPECT_EQ(Time::frameCount(), 2);
}

struct BadShot {
    const char* name;
    json request;
    const char* error;  // part of the answer's error
    bool needsDisplay;  // refused only once there is a renderer
};

class DriverScreenshotRefuses : public DriverScreenshot, public ::testing::WithParamInterface<BadShot> {};

TEST_P(DriverScreenshotRefuses, AnswersAnErrorAndWritesNothing) {
    if (GetParam().needsDisplay && !Window::displayAvailable()) GTEST_SKIP() << "screenshots need a display (run under xvfb-run)";
    buildUi();
    const json answer = ask(GetParam().request);
    EXPECT_EQ(answer.value("ok", true), false) << answer.dump();
    EXPECT_NE(answer.value("error", "").find(GetParam().error), std::string::npos) << answer.dump();
    EXPECT_EQ(Time::frameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverScreenshotRefuses,
    ::testing::Values(BadShot{"unwritablePath", {{"cmd", "screenshot"}, {"file", "/no-such-folder/deeper/shot.png"}}, "cannot write", true},
                      BadShot{"noFile", {{"cmd", "screenshot"}}, "missing \"file\"", false},
                      BadShot{"fileNotAText", {{"cmd", "screenshot"}, {"file", 3}}, "\"file\"", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the display away for the scope of a test.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(DriverScreenshot, WithoutADisplaySaysHowToGetOne) {
    const NoDisplay none;
    const std::filesystem::path file = dataDir() / "shot.png";
    const json answer = ask({{"cmd", "screenshot"}, {"file", file.string()}});
    EXPECT_EQ(answer.value("ok", true), false);
    EXPECT_NE(answer.value("error", "").find("no display for an offscreen renderer: run under xvfb-run"), std::string::npos)
        << answer.dump();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace vt::test
