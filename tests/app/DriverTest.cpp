// The automation driver through its C++ entry point, on the sample scene.

#include "AppTestSupport.h"
#include "platform/core/Core.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Talks to the automation driver in process, with requests and answers as JSON values. The fixture
// opens the first scene, keeps the driver's answer from that moment, then switches to Sample, so
// each test body starts in Sample with no frame run. Tests send requests they expect to succeed
// through ok and those they expect to be refused through ask, then check single fields of the
// answer. Game time moves only as requests run frames, which is why exact frame numbers can be
// expected.
class DriverTest : public AppFixture {
protected:
    // These checks are EXPECT because gtest's fatal assertions cannot be used in a constructor;
    // after a failed load the test body still runs.
    DriverTest() : AppFixture({.seed = 42}) {
        EXPECT_TRUE(app().openFirstScene());
        // Has to come before Sample is loaded, as that replaces the scene this answer describes.
        first_ = ask({{"cmd", "scene"}});
        // The rest of these tests use the sample scene's components.
        EXPECT_TRUE(engine().loadSceneNow("Sample"));
    }

    // The answer to "scene" while Start was open; test bodies run too late to ask for it
    // themselves.
    json first_;
};

TEST_F(DriverTest, StartsInTheFirstSceneWithoutRunningAFrame) {
    const json& s = first_;
    EXPECT_EQ(s["scene"], "Start");
    EXPECT_EQ(s["index"], 0);
    EXPECT_EQ(s["frame"], 0);
    EXPECT_EQ(s["timeScale"], 1.0);
}

TEST_F(DriverTest, TimeAdvancesByFramesAndBySeconds) {
    EXPECT_EQ(ok({{"cmd", "frames"}, {"n", 10}})["frame"], 10);
    const json a = ok({{"cmd", "advance"}, {"seconds", 1.0}});
    // A second is 60 frames at normal speed: 10 + 60 = 70.
    EXPECT_EQ(a["frame"], 70);
    ok({{"cmd", "timescale"}, {"value", 0.5}});
    // Seconds are counted in scaled time, so at half speed one takes 120 frames: 70 + 120 = 190.
    EXPECT_EQ(ok({{"cmd", "advance"}, {"seconds", 1.0}})["frame"], 190);
    ok({{"cmd", "timescale"}, {"value", 0}});
    // With the scale at 0 game time stands still and the second could never pass, so the request
    // is refused.
    EXPECT_FALSE(ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"]);
}

TEST_F(DriverTest, ReadsWritesAndWaitsOnComponentFields) {
    const json found = ok({{"cmd", "find"}, {"type", "Countdown"}});
    ASSERT_EQ(found["objects"].size(), 1u);
    EXPECT_EQ(found["objects"][0]["path"], "Pad");
    // 0.8f and not 0.8: a float widened to double differs from the double literal, and this
    // comparison is exact.
    EXPECT_EQ(found["objects"][0]["position"], json({0.0, 0.8f, 10.0}));

    EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Pad"}, {"component", "Countdown"}, {"field", "flare"}})["value"], "Flare");
    // The wait below needs this: it ends once launched has reached the 2 set here.
    ok({{"cmd", "set"}, {"path", "Pad"}, {"component", "Countdown"}, {"field", "flares"}, {"value", 2}});
    const json done = ok({{"cmd", "until"},
                          {"path", "Pad"},
                          {"component", "Countdown"},
                          {"field", "launched"},
                          {"atLeast", 2},
                          {"timeout", 10}});
    EXPECT_EQ(done["value"], 2);
    EXPECT_GT(done["time"].get<double>(), 3.0) << "the countdown comes first";

    // With flares at 2 the count does not get to 99, so the wait ends by its half-second timeout
    // and answers with an error.
    const json late = ask({{"cmd", "until"},
                           {"path", "Pad"},
                           {"component", "Countdown"},
                           {"field", "launched"},
                           {"equals", 99},
                           {"timeout", 0.5}});
    EXPECT_FALSE(late["ok"]);
    EXPECT_NE(late["error"].get<std::string>().find("timeout"), std::string::npos);

    // An operation that returns nothing still answers, with "returned" present and null.
    EXPECT_EQ(ok({{"cmd", "call"}, {"path", "Rotor"}, {"component", "Spinner"}, {"operation", "Report"}})["returned"],
              nullptr);
    // A behaviour's switch reads and writes as "enabled", as scene files name it.
    EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Rotor"}, {"component", "Spinner"}, {"field", "enabled"}})["value"], true);
    ok({{"cmd", "set"}, {"path", "Rotor"}, {"component", "Spinner"}, {"field", "enabled"}, {"value", false}});
    EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Rotor"}, {"component", "Spinner"}, {"field", "enabled"}})["value"], false);
    // Numbers are not taken for booleans: 1 is refused although the field holds true or false.
    EXPECT_FALSE(ask({{"cmd", "set"}, {"path", "Rotor"}, {"component", "Spinner"}, {"field", "enabled"}, {"value", 1}})["ok"]);
    // The two flares launched above do not count here. The figure follows loads of Sample: 1 after
    // the fixture's load, 2 after another one in LoadRunsFramesUntilTheSceneIsIn.
    EXPECT_EQ(ok({{"cmd", "statics"}, {"class", "LaunchCounter"}})["fields"]["launchesThisRun"], 1);
    EXPECT_EQ(ok({{"cmd", "statics.set"}, {"class", "LaunchCounter"}, {"field", "launchesThisRun"}, {"value", 5}})
                  ["fields"]["launchesThisRun"],
              5);
}

TEST_F(DriverTest, PreferencesAndLogsAreReadable) {
    // The fixture's load of Sample has already stored this 1, before any frame has run.
    EXPECT_EQ(ok({{"cmd", "prefs.get"}, {"key", "SampleLaunches"}, {"type", "int"}})["value"], 1);
    ok({{"cmd", "prefs.set"}, {"key", "totalMoney"}, {"type", "int"}, {"value", 250}});
    ok({{"cmd", "prefs.set"}, {"key", "name"}, {"type", "text"}, {"value", "gunner"}});
    EXPECT_EQ(ok({{"cmd", "prefs.get"}, {"key", "totalMoney"}, {"type", "text"}})["value"], "")
        << "a read of another type gives the default";
    EXPECT_EQ(ok({{"cmd", "prefs.dump"}})["prefs"]["totalMoney"], 250);
    ok({{"cmd", "frames"}, {"n", 1}});
    const json lines = ok({{"cmd", "log"}, {"since", 0}})["lines"];
    bool sawLaunch = false;
    for (const auto& l : lines) sawLaunch |= l["text"].get<std::string>().find("launch number") != std::string::npos;
    EXPECT_TRUE(sawLaunch);
    // "since" is exclusive: asking with the last line's number gives nothing, so a client can poll
    // by passing back the highest number it has seen.
    const uint64_t last = lines.back()["seq"].get<uint64_t>();
    EXPECT_TRUE(ok({{"cmd", "log"}, {"since", last}})["lines"].empty());
    EXPECT_TRUE(ok({{"cmd", "events"}, {"since", 0}})["events"].is_array());
}

TEST_F(DriverTest, BadRequestsGetAnErrorWithAMessage) {
    // An inner list that starts with a string is read as a key and its value, so the double braces
    // build objects. The table covers a request that is no object, a missing or mistyped "cmd",
    // unknown names, missing or mistyped arguments and values out of range. Some names are right
    // but in the wrong place: Countdown exists, on Pad and not on Rotor.
    const json cases[] = {
        json::array(),
        {{"nocmd", 1}},
        {{"cmd", 5}},
        {{"cmd", "dance"}},
        {{"cmd", "frames"}},
        {{"cmd", "frames"}, {"n", -1}},
        {{"cmd", "frames"}, {"n", "many"}},
        {{"cmd", "get"}, {"path", "Nowhere"}, {"component", "Spinner"}, {"field", "axis"}},
        {{"cmd", "get"}, {"path", "Rotor"}, {"component", "Countdown"}, {"field", "from"}},
        {{"cmd", "get"}, {"path", "Rotor"}, {"component", "Spinner"}, {"field", "nope"}},
        {{"cmd", "set"}, {"path", "Rotor"}, {"component", "Spinner"}, {"field", "axis"}, {"value", "up"}},
        {{"cmd", "call"}, {"path", "Rotor"}, {"component", "Spinner"}, {"operation", "Explode"}},
        {{"cmd", "statics"}, {"class", "NoClass"}},
        {{"cmd", "load"}, {"scene", "NoSuchScene"}},
        {{"cmd", "load"}, {"scene", 999}},
        {{"cmd", "prefs.set"}, {"key", "k"}, {"type", "int"}, {"value", "x"}},
        {{"cmd", "prefs.get"}, {"key", "k"}, {"type", "blob"}},
        {{"cmd", "timescale"}, {"value", -1}},
        {{"cmd", "click"}, {"path", "Canvas/Play"}},
        {{"cmd", "screenshot"}, {"file", "/nonexistent-folder/x.png"}},
    };
    for (const json& c : cases) {
        const json a = ask(c);
        EXPECT_EQ(a["ok"], false) << c.dump();
        // Fatal, because the next line reads the error as a string and would throw on anything
        // else.
        ASSERT_TRUE(a.contains("error") && a["error"].is_string()) << c.dump();
        EXPECT_FALSE(a["error"].get<std::string>().empty()) << c.dump();
    }
    // Text that does not parse cannot be built as a json value, so it goes to handleLine directly.
    EXPECT_EQ(driver().handleLine("{not json")["ok"], false);
    EXPECT_EQ(ok({{"cmd", "scene"}})["scene"], "Sample") << "errors leave the session running";
}

TEST_F(DriverTest, LoadRunsFramesUntilTheSceneIsIn) {
    // The answer comes once the new scene is in, after the frames that takes; hence the frame
    // count of at least 1 below.
    const json a = ok({{"cmd", "load"}, {"scene", "Sample"}});
    EXPECT_EQ(a["scene"], "Sample");
    EXPECT_GE(ok({{"cmd", "scene"}})["frame"].get<int>(), 1);
    // The kept Launcher and the scene's new one: keeping a single copy is the game's business.
    EXPECT_EQ(ok({{"cmd", "find"}, {"name", "Launcher"}})["objects"].size(), 2u);
    EXPECT_EQ(ok({{"cmd", "statics"}, {"class", "LaunchCounter"}})["fields"]["launchesThisRun"], 2);
    // "scene" takes an index as well as a name; 0 is Start, the index the first test reads for it.
    const json byIndex = ok({{"cmd", "load"}, {"scene", 0}});
    EXPECT_EQ(byIndex["scene"], "Start");
    EXPECT_EQ(byIndex["index"], 0);
}

}  // namespace
}  // namespace vt::test
