// What the silent backend records reaches the driver's "events" command.

#include <filesystem>
#include <random>

#include "AudioTestSupport.h"
#include "app/Driver.h"

namespace vt::test {
namespace {

TEST(AudioEventsThroughTheDriver, PlaysAndStopsAreListed) {
    Log::setStderrLevel(LogLevel::Error);
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("vantorra-audio-" + std::to_string(rd()) + std::to_string(rd()));
    {
        AppOptions o;
        o.dataDir = dir;
        o.seed = 9;
        GameApp app(o);
        ASSERT_TRUE(app.openFirstScene());
        // The first scene moves on to the menu; the sample scene stays put.
        ASSERT_TRUE(app.engine().loadSceneNow("Sample"));
        Driver driver(app);
        const uint64_t mark = EventLog::lastSeq();

        AudioSource& s = app.engine().createObject("Horn").addComponent<AudioSource>();
        s.clip = AudioClips::get("alert");
        s.play();
        driver.handle({{"cmd", "frames"}, {"n", 3}});
        s.stop();

        const nlohmann::json answer = driver.handle({{"cmd", "events"}, {"since", mark}});
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        std::vector<std::string> kinds;
        for (const auto& e : answer["events"])
            if (e["data"].is_object() && e["data"].value("source", "") == "Horn") {
                kinds.push_back(e["kind"].get<std::string>());
                EXPECT_EQ(e["data"]["clip"], "alert");
            }
        EXPECT_EQ(kinds, (std::vector<std::string>{"audio.play", "audio.stop"}));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::setStderrLevel(LogLevel::Info);
}

}  // namespace
}  // namespace vt::test
