// Driver requests built to break it: each is answered with one error that
// names what is wrong, the session goes on, and nothing stored changes.

#include "AppTestSupport.h"
#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Sends the driver raw text, so that input no json value could hold gets through: nesting 100,000
// deep, numbers beyond double, overlong lines. The first test stores two preferences, passes each
// bad line to handleLine, and afterwards checks that frames still run and that the preferences and
// time scale are as before. The second goes through serve, the loop over streams, where one
// overlong line must not disturb the next. Both need Sample loaded, since requests name its
// objects and an answer names the scene.
class HostileDriverTest : public AppFixture {
protected:
    HostileDriverTest() : AppFixture({.seed = 42}) {
        EXPECT_TRUE(app().openFirstScene());
        EXPECT_TRUE(engine().loadSceneNow("Sample"));
    }
};

// Balanced brackets, so from n = 1 the text is valid JSON and depth alone can be the reason for
// refusal: deep(2) is "[[]]".
std::string deep(size_t n) { return std::string(n, '[') + std::string(n, ']'); }

TEST_F(HostileDriverTest, BadLinesAndNumbersAnswerOneErrorNamingTheFieldAndTheSessionGoesOn) {
    // Known values to compare with at the end; cases below try to overwrite both keys.
    ok({{"cmd", "prefs.set"}, {"key", "coins"}, {"type", "int"}, {"value", 1234}});
    ok({{"cmd", "prefs.set"}, {"key", "volume"}, {"type", "float"}, {"value", 0.5}});
    struct Case {
        std::string line;
        const char* error;
    };
    // Left open after "value": so that each case can append its own value and the closing brace.
    const std::string setHead = R"({"cmd":"set","path":"Pad","component":"Countdown","field":"flares","value":)";
    // Large numbers fail at two stages. 1e400 and 401 nines do not fit a double, so parsing itself
    // reports an overflow; 1e300 parses and has to be caught by the field's own range check.
    // Likewise 1e39 is a valid double but above the largest float, about 3.4e38, and 1099511627776
    // is whole but equals 2^40, too big for 32 bits.
    const Case cases[] = {
        {setHead + deep(100000) + "}", "nested deeper than 64"},
        {R"({"cmd":"prefs.set","key":"coins","type":"int","value":)" + deep(100000) + "}", "nested deeper"},
        {R"({"cmd":"statics.set","class":"GameManager","field":"EnemyCount","value":)" + deep(100000) + "}", "nested"},
        {R"({"cmd":"advance","seconds":1e400})", "number overflow"},
        {R"({"cmd":"frames","n":)" + std::string(401, '9') + "}", "number overflow"},
        {R"({"cmd":"advance","seconds":1e300})", "\"seconds\" must be a number from 0 to"},
        {R"({"cmd":"advance","seconds":-1})", "\"seconds\""},
        {R"({"cmd":"timescale","value":1e300})", "\"value\" must be a number from 0 to 100"},
        {R"({"cmd":"prefs.set","key":"volume","type":"float","value":1e39})", "outside the float range"},
        {R"({"cmd":"prefs.set","key":"coins","type":"int","value":1e300})", "out of range"},
        {R"({"cmd":"load","scene":1099511627776})", "\"scene\" must be a whole number"},
        {R"({"cmd":"frames","n":1e300})", "\"n\" must be a whole number"},
        {R"({"cmd":"frames","n":2.5})", "\"n\" must be a whole number"},
        {R"({"cmd":"until","path":"Pad","component":"Countdown","field":"launched","equals":1,"timeout":-3.4e38})",
         "\"timeout\""},
        {R"({"cmd":"until","path":"Pad","component":"Countdown","field":"launched","atLeast":"x"})", "\"atLeast\""},
        {R"({"cmd":"events","since":-1e300})", "\"since\""},
        {R"({"cmd":"log","since":1e300})", "\"since\""},
        {setHead + "\"" + std::string(100000, 'x') + "\"}", "expected an integer"},
        {std::string(kMaxLineBytes + 1, ' '), "request too long"},
    };
    for (const Case& c : cases) {
        // Cut short because some lines are over 200,000 characters long.
        SCOPED_TRACE(c.line.substr(0, 80));
        const json answer = driver().handleLine(c.line);
        // With true as the default, an answer that lacks "ok" fails here too.
        EXPECT_EQ(answer.value("ok", true), false) << answer.dump().substr(0, 300);
        const std::string error = answer.value("error", "");
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
        EXPECT_LE(error.size(), 240u) << "errors quote a short prefix of the value";
    }
    // Frame 1 also shows that none of the refused frames, advance and until requests ran a frame.
    EXPECT_EQ(ok({{"cmd", "frames"}, {"n", 1}})["frame"], 1) << "the session goes on";
    EXPECT_EQ(Prefs::getInt("coins"), 1234);
    EXPECT_EQ(Prefs::getFloat("volume"), 0.5f);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(HostileDriverTest, ALongInputLineIsAnsweredOnceAndTheNextLineStillServed) {
    // 3 << 20 is 3,145,728 characters on one line. What is left of it after the refusal must be
    // dropped up to the newline, or it would be taken for further requests.
    std::istringstream in(std::string(3 << 20, 'x') + "\n" + R"({"cmd":"scene"})" + "\n");
    std::ostringstream out;
    EXPECT_EQ(driver().serve(in, out), 0);
    std::istringstream lines(out.str());
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    // A third answer would mean the long line was served in pieces.
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_NE(first.find("request too long"), std::string::npos) << first;
    EXPECT_EQ(json::parse(second)["scene"], "Sample");
}

}  // namespace
}  // namespace vt::test
