// Reading state machines and clips: what a good file gives, and that a bad
// one is refused with the file and the key named.

#include "AnimTestSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Entry and a transition's to are indices into c.states, so the checks look the state up and
// compare its name, which holds even if the file's states are reordered. The order of
// Player_Idle's transitions does matter, since the second one is read by position.
TEST(AnimDataTest, ControllerReadsParametersStatesAndTransitions) {
    const ControllerData c = loadControllerFile(std::string(VANTORRA_TEST_DATA) + "/anim/anims/Gunner.json", "Gunner");
    EXPECT_EQ(c.states[static_cast<size_t>(c.entry)].name, "Player_Idle");
    ASSERT_GE(c.findParameter("playerCount"), 0);
    // The name is only checked to exist; the type is read from slot 0, so the file has to keep an
    // Int parameter first.
    EXPECT_EQ(c.parameters[0].type, ParamType::Int);
    const StateDef& idle = c.states[static_cast<size_t>(c.findState("Player_Idle"))];
    ASSERT_EQ(idle.transitions.size(), 3u);
    EXPECT_EQ(c.states[static_cast<size_t>(idle.transitions[1].to)].name, "Player_rocket_idle");
    EXPECT_EQ(idle.transitions[1].conditions[0].intValue, 10);
    EXPECT_FLOAT_EQ(idle.transitions[1].duration, 0.05f);
    EXPECT_EQ(c.anyState.size(), 3u);
}

TEST(AnimDataTest, ClipLengthDefaultsToItsLastKeyAndEventsAreSorted) {
    // No length is given, so it comes from the key at 0.8. The events are written late first, so
    // finding Early at index 0 below shows that parsing sorted them by time.
    const ClipData clip = parseClip(json::parse(R"({
        "tracks": [{"path": "A", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 90, 0]}]}],
        "events": [{"time": 0.5, "operation": "Late"}, {"time": 0.1, "operation": "Early", "argument": 3}]})"),
                                    "Spin", "spin.json");
    EXPECT_FLOAT_EQ(clip.length, 0.8f);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].operation, "Early");
    EXPECT_EQ(clip.events[0].argument, 3);
    EXPECT_FALSE(clip.events[1].hasArgument);
}

// Each document has to make the parser throw AnimDataError with the file, the path to the key and
// the reason. An exception of another type is not caught here and fails the test.
TEST(AnimDataTest, MalformedControllerNamesFileAndKey) {
    struct Case {
        const char* doc;
        const char* message;
    };
    // A fragment of a JSON object, with its trailing comma, that is spliced in right after the
    // opening brace. It declares an int n and a trigger t, the two parameters that the conditions
    // in withParams name.
    const std::string trans = R"("parameters": [{"name": "n", "type": "int"}, {"name": "t", "type": "trigger"}],)";
    // Each row pairs a whole document with text the error must contain. List positions count from
    // 0: the repeated state A is reported at states[1], the second of the two.
    const Case cases[] = {
        {R"({"states": [{"name": "A", "lenght": 1}]})", "states[0].lenght: unknown key"},
        {R"({"states": [{"name": "A"}]})", "states[0]: \"length\" is required"},
        {R"({"states": [{"name": "A", "length": 0}]})", "states[0].length: must be above 0"},
        {R"({"states": [{"name": "A", "length": 1, "speed": -1}]})", "states[0].speed: must not be negative"},
        {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})", "states[1].name: a second state named 'A'"},
        {R"({"states": {"A": {}}})", "states: expected a list"},
        {R"({"entry": "X", "states": [{"name": "A", "length": 1}]})", "entry: no state named 'X'"},
        {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "B", "exitTime": 1}]}]})",
         "states[0].transitions[0].to: no state named 'B'"},
        {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "A"}]}]})",
         "states[0].transitions[0]: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": true}]}]})",
         "states[0].transitions[0].canTransitionToSelf: unknown key"},
        {R"({"parameters": [{"name": "n", "type": "integer"}]})", "parameters[0].type: unknown type 'integer'"},
        {R"({"parameters": [{"name": "t", "type": "trigger", "default": true}]})",
         "parameters[0].default: a trigger has no default"},
        {R"({"parameters": [{"name": "n", "type": "int"}, {"name": "n", "type": "bool"}]})",
         "parameters[1].name: a second parameter named 'n'"},
        {R"({"anyState": [{"to": "A", "conditions": [{"parameter": "ghost"}]}], "states": [{"name": "A", "length": 1}]})",
         "anyState[0].conditions[0].parameter: no parameter named 'ghost'"},
        {R"({"states": [{"name": "A", "length": 1, "tracks": [{"path": "Arm", "position": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]}]})",
         "states[0].tracks[0].position[1].time: keys must be in time order"},
        {R"({"states": [{"name": "A", "length": 1, "tracks": [{"path": "Arm", "position": [{"time": 0, "value": [0, 0]}]}]}]})",
         "states[0].tracks[0].position[0].value: expected [x, y, z]"},
        {R"({"states": [{"name": "A", "length": 1, "tracks": [{"path": "Arm", "position": [{"time": 2, "value": [0, 0, 0]}]}]}]})",
         "states[0].length: a key at 2"},
        {R"({"states": [{"name": "A", "length": 1, "tracks": [{"path": "Arm"}]}]})",
         "states[0].tracks[0]: a track needs \"position\" or \"rotation\" keys"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "operation": "X"}]}]})",
         "states[0].events: event 'X' at 2"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5}]}]})", "states[0].events[0].operation: missing"},
    };
    // Each row holds only a conditions list and the end of the message; the loop below wraps the
    // list in a full controller and puts the path of its transition in front of the message.
    const std::string withParams[][2] = {
        {R"([{"parameter": "n", "mode": "trigger"}])", "conditions[0].mode: mode 'trigger' does not apply to int parameters"},
        {R"([{"parameter": "n", "mode": "equal", "value": 1}])", "conditions[0].mode: unknown mode 'equal'"},
        {R"([{"parameter": "n", "mode": "equals", "value": 1.5}])", "conditions[0].value: expected a whole number"},
        {R"([{"parameter": "n", "mode": "equals"}])", "conditions[0].value: missing"},
        {R"([{"parameter": "n"}])", "conditions[0].mode: missing (int conditions need one)"},
        {R"([{"parameter": "t", "value": 1}])", "conditions[0].value: trigger conditions take no value"},
    };
    // Owns its strings, because the documents of the second group are put together at run time and
    // have no literal to point to.
    std::vector<std::pair<std::string, std::string>> all;
    for (const Case& c : cases) all.emplace_back(c.doc, c.message);
    // The first row, for example, becomes a state A with a transition to itself on that condition,
    // and its message becomes states[0].transitions[0].conditions[0].mode: mode 'trigger' does not
    // apply to int parameters.
    for (const auto& w : withParams)
        all.emplace_back("{" + trans + R"("states": [{"name": "A", "length": 1, "transitions": [{"to": "A", "conditions": )" +
                             w[0] + "}]}]}",
                         "states[0].transitions[0]." + w[1]);
    for (const auto& [doc, message] : all) {
        SCOPED_TRACE(doc);
        try {
            parseController(json::parse(doc), "Test", "anims/Test.json");
            ADD_FAILURE() << "accepted";
        } catch (const AnimDataError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test. The message is then looked for anywhere in the text, so a row need not
            // give all of it.
            EXPECT_EQ(what.rfind("anims/Test.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

// The second row has neither a length nor a track, so there is no last key to take the length
// from, and the error names the top level instead of a path.
TEST(AnimDataTest, MalformedClipNamesTheKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"lenght": 1})", "lenght: unknown key"},
        {R"({"loop": true})", "top level: \"length\" is required"},
        {R"({"length": 1, "loop": "yes"})", "loop: expected true or false"},
        {R"({"length": 1, "tracks": [{"path": "A", "rotation": []}]})", "tracks[0].rotation: a track list needs at least one key"},
        {R"({"length": 1, "tracks": [{"path": "A", "position": [{"time": 0, "value": [0, 0, 0]}]},
                                      {"path": "A", "rotation": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "tracks[1].path: a second track for 'A'"},
    };
    for (const auto& [doc, message] : cases) {
        SCOPED_TRACE(doc);
        try {
            parseClip(json::parse(doc), "Clip", "clips/Clip.json");
            ADD_FAILURE() << "accepted";
        } catch (const AnimDataError& e) {
            // File name and message are joined before the search, so the key's path has to follow
            // the file name directly.
            EXPECT_NE(std::string(e.what()).find(std::string("clips/Clip.json: ") + message), std::string::npos) << e.what();
        }
    }
}

using AnimFileTest = AnimTest;

TEST_F(AnimFileTest, BadControllerFileIsLoggedOnceAndGivesAnEmptyMachine) {
    struct Case {
        const char* controller;
        const char* message;
    };
    // Three ways to fail: a file that breaks a rule, one that is not JSON, and one that cannot be
    // opened. All must end in the same empty machine.
    for (const Case c : {Case{"Broken", "Broken.json: states[0].transitions[0].conditions[0].mode: unknown mode 'equal'"},
                         Case{"NotJson", "NotJson.json: not valid JSON"},
                         Case{"Nowhere", "Nowhere.json: cannot open the file"}}) {
        SCOPED_TRACE(c.controller);
        // Two animators share the bad controller, so the single log line expected at the end
        // covers both of them, the frames run and the calls made in between.
        Animator& first = animator(c.controller);
        Animator& second = animator(c.controller);
        frames(2);
        first.setInteger("playerCount", 2);
        EXPECT_FALSE(first.play("Idle"));
        EXPECT_TRUE(first.currentState().name.empty());
        EXPECT_FALSE(second.currentState().isName("Idle"));
        EXPECT_FALSE(first.isInTransition());
        EXPECT_EQ(logWith(c.message).size(), 1u);
    }
}

TEST_F(AnimFileTest, BadClipFileIsLoggedAndTheClipIsMissing) {
    GameObject& g = actor();
    Animation& a = g.addComponent<Animation>();
    // A refused clip must not take its neighbours with it, so a good one is listed after the bad
    // one.
    a.clips = {"BadKey", "Idle"};
    frames(1);
    EXPECT_FALSE(a.hasClip("BadKey"));
    EXPECT_TRUE(a.hasClip("Idle"));
    EXPECT_FALSE(a.play("BadKey"));
    EXPECT_EQ(logWith("BadKey.json: lenght: unknown key").size(), 1u);
}

}  // namespace
}  // namespace vt::test
