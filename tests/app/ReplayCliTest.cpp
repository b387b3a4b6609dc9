// `vantorra play --record` and `--replay`: an autopilot win of Level1 plays
// back headless to the same end, and a recording with one input changed is
// caught at that input's frame.

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Records an autopilot win, replays it and compares the results, then replays a copy with one
// touch moved and expects a stop at that frame. A recording holds one JSON document per line: a
// header, entries by frame, and an end line with the result. The two helpers turn such a file into
// a list of values and back, which is how the edited copy is made. The other test gives files
// broken in the header, an entry or the frame order; these exit with 2, where a replay that
// differs exits with 1.
std::vector<json> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<json> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(json::parse(text));
    return lines;
}

// dump() without an indent keeps each value on one line, as the format needs. The stream closes on
// return, so the file is complete before a replay reads it.
void writeLines(const std::filesystem::path& file, const std::vector<json>& lines) {
    std::ofstream out(file);
    for (const json& l : lines) out << l.dump() << '\n';
}

TEST(ReplayCliTest, ARecordedWinReplaysHeadlessToTheSameEndAndAnEditedInputIsCaughtAtItsFrame) {
    TempDir dir;
    const auto record = dir / "level1.replay";
    const auto played = runCommand(std::string(VANTORRA_BINARY) + " play --bot --headless --seed 7 --data-dir " +
                                   quoted(dir / "data") + " --record " + quoted(record) + " 2>/dev/null");
    ASSERT_EQ(played.exitCode, 0) << played.out;
    const json won = json::parse(played.out);
    ASSERT_EQ(won["outcome"], "won");

    const std::vector<json> lines = readLines(record);
    // A header, at least one entry and the end line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["format"], "vantorra-replay");
    EXPECT_EQ(lines.front()["version"], 1);
    EXPECT_EQ(lines.front()["seed"], 7);
    const json& end = lines.back();
    for (const char* key : {"outcome", "kills", "head_shots", "health", "coins"}) EXPECT_EQ(end[key], won[key]) << key;

    // The order of the redirections matters: stderr is first pointed at the captured output, then
    // stdout alone at the file. The other way round both would end up in the file. No seed is
    // passed, as the recording's header carries it.
    const auto replay = [&](const std::filesystem::path& file) {
        return runCommand(std::string(VANTORRA_BINARY) + " play --replay " + quoted(file) + " --headless 2>&1 >" +
                          quoted(dir / "replay.out"));
    };
    const auto same = replay(record);
    EXPECT_EQ(same.exitCode, 0) << same.out;
    std::ifstream out(dir / "replay.out");
    std::string resultLine;
    ASSERT_TRUE(std::getline(out, resultLine)) << same.out;
    const json again = json::parse(resultLine);
    for (const char* key : {"outcome", "kills", "head_shots", "health", "coins"}) EXPECT_EQ(again[key], won[key]) << key;

    // One finger's move put well aside, a fifth into the run (a move, as a
    // press and a release arriving together are taken a frame apart; early,
    // as the replay stops there).
    std::vector<json> edited = lines;
    size_t at = 0;
    // The bound i + 1 leaves out the end line. With 1000 lines the search starts at index 200 and
    // stops at the first entry whose first input is a touch that moved.
    for (size_t i = lines.size() / 5; i + 1 < lines.size() && !at; ++i)
        if (lines[i].contains("input") && lines[i]["input"][0][0] == "touch" && lines[i]["input"][0][2] == "moved")
            at = i;
    ASSERT_NE(at, 0u);
    // A reference into the copy, so the change lands in edited while lines keeps the original.
    json& touch = edited[at]["input"][0];
    // Index 3 is the first coordinate, after the kind, the finger and the phase.
    touch[3] = touch[3].get<double>() + 150;
    const auto file = dir / "edited.replay";
    writeLines(file, edited);
    const auto differs = replay(file);
    EXPECT_EQ(differs.exitCode, 1) << differs.out;
    // Replay has to name the changed entry's own frame, not a later one where the game's state has
    // drifted apart.
    const std::string frame = "differs from the recording at frame " + std::to_string(lines[at]["frame"].get<int64_t>());
    EXPECT_NE(differs.out.find(frame), std::string::npos) << "wanted '" << frame << "' in " << differs.out;
}

TEST(ReplayCliTest, AFileThatIsNoReplayIsRefusedBeforeAnythingRuns) {
    TempDir dir;
    // Complete and valid, so the cases built on it are refused for the lines after it.
    const std::string header =
        R"({"format":"vantorra-replay","version":1,"level":1,"seed":7,"gun":-1,"width":1280,"height":800,"prefs":{"format":"vantorra-prefs","version":1,"prefs":{}}})";
    struct Case {
        std::string text;
        const char* error;
    };
    // 1e400 does not fit a double, so that line fails as JSON; 1e300 parses and fails the
    // whole-number check instead. The last case steps from frame 9 back to 3.
    const Case cases[] = {
        {"", "is empty"},
        {R"({"format":"something else"})", "not a replay"},
        {R"({"format":"vantorra-replay","version":2})", "version 2"},
        {header + "\n", "no end line"},
        {header + "\n" + R"({"frame":5,"input":[["touch",1,"began",1e400,0]]})", "not JSON"},
        {header + "\n" + R"({"frame":5,"input":[["touch",-1,"began",0,0]]})", "finger"},
        {header + "\n" + R"({"frame":5,"input":[["key","fire","yes"]]})", "key entry"},
        {header + "\n" + R"({"frame":1e300})", "\"frame\" must be a whole number"},
        {header + "\n" + R"({"frame":9,"check":"x"})" + "\n" + R"({"frame":3,"end":true})", "frames must go up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // Opening the stream empties the file, so nothing of the previous case remains, and it
        // closes before the command starts.
        std::ofstream(dir / "r.replay") << c.text;
        const auto r = runCommand(std::string(VANTORRA_BINARY) + " play --replay " + quoted(dir / "r.replay") +
                                  " --headless 2>&1 >/dev/null");
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace vt::test
