// What the silent backend records reaches the driver's "events" command.

#include "AudioTestSupport.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

class AudioEventsThroughTheDriver : public AppFixture {
protected:
    AudioEventsThroughTheDriver() : AppFixture({.seed = 9}) {}
};

TEST_F(AudioEventsThroughTheDriver, PlaysAndStopsAreListed) {
    ASSERT_TRUE(app().openFirstScene());
    // The first scene moves on to the menu; the sample scene stays put.
    ASSERT_TRUE(engine().loadSceneNow("Sample"));
    const uint64_t mark = EventLog::lastSeq();

    AudioSource& s = engine().createObject("Horn").addComponent<AudioSource>();
    s.clip = AudioClips::get("alert");
    s.play();
    ask({{"cmd", "frames"}, {"n", 3}});
    s.stop();

    const nlohmann::json answer = ask({{"cmd", "events"}, {"since", mark}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    std::vector<std::string> kinds;
    for (const auto& e : answer["events"])
        if (e["data"].is_object() && e["data"].value("source", "") == "Horn") {
            kinds.push_back(e["kind"].get<std::string>());
            EXPECT_EQ(e["data"]["clip"], "alert");
        }
    EXPECT_EQ(kinds, (std::vector<std::string>{"audio.play", "audio.stop"}));
}

}  // namespace
}  // namespace vt::test
