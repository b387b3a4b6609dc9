// The vantorra program from the shell: the driver's JSON lines, bounded
// headless runs, flags, and the prefs commands.

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Runs the built program through the shell and checks what a caller sees: exit code, output and
// files left in the data folder. Each test joins the binary's path, flags and a quoted temporary
// folder into one command for runCommand, then parses the captured output as JSON or searches it
// for text. Where stdout is parsed, stderr is dropped so log text cannot mix in; where a message
// is wanted, 2>&1 folds it in. Commands share state through the data folder, so a later one sees
// what an earlier one stored there.
std::string vantorra(const TempDir&) { return std::string(VANTORRA_BINARY) + " "; }

// An empty line is no JSON document either, so it throws like stray text does and fails the
// calling test.
std::vector<json> jsonLines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(json::parse(line));  // throws if anything else reached stdout
    return lines;
}

TEST(CliTest, DriveAnswersEachRequestWithOneJsonLine) {
    TempDir dir;
    // Seven lines go in and five answers are due: the blank line gets none, the malformed one gets
    // an error, and the request after quit is not served.
    const std::string requests =
        "{\"cmd\":\"scene\"}\n"
        "\n"
        "{\"cmd\":\"frames\",\"n\":30}\n"
        "this is not json\n"
        "{\"cmd\":\"get\",\"path\":\"Rotor\",\"component\":\"Spinner\",\"field\":\"degreesPerSecond\"}\n"
        "{\"cmd\":\"quit\"}\n"
        "{\"cmd\":\"scene\"}\n";
    // The unnamed stream closes at the end of this statement, so the requests are on disk before
    // the shell opens the file.
    std::ofstream(dir.path() / "in.jsonl") << requests;
    const auto r = runCommand(vantorra(dir) + "drive --headless --seed 3 --scene Sample --data-dir " + quoted(dir.path()) + " < " +
                              quoted(dir.path() / "in.jsonl") + " 2>/dev/null");
    EXPECT_EQ(r.exitCode, 0);
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;  // nothing after quit
    EXPECT_EQ(lines[0]["scene"], "Start");  // no frame has run yet
    EXPECT_EQ(lines[1]["frame"], 30);
    // Index 2 is the malformed line, since the blank one took no slot.
    EXPECT_EQ(lines[2]["ok"], false);
    EXPECT_NE(lines[2]["error"].get<std::string>().find("not JSON"), std::string::npos);
    EXPECT_EQ(lines[3]["value"], 45.0);
    EXPECT_EQ(lines[4]["ok"], true);
}

TEST(CliTest, DriveWithSceneLoadsItThroughTheNormalSceneChange) {
    TempDir dir;
    const auto r = runCommand("echo '{\"cmd\":\"scene\"}' | " + vantorra(dir) + "drive --headless --scene Sample --data-dir " +
                              quoted(dir.path()) + " 2>/dev/null");
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    // The change is only queued at this point: the scene shows as pending until a frame carries it
    // out.
    EXPECT_EQ(lines[0]["pending"], "Sample");
    // A pipeline's exit code is that of its last command, so echo's success cannot hide the
    // refusal of the unknown scene.
    const auto bad = runCommand("echo '{}' | " + vantorra(dir) + "drive --headless --scene Nope --data-dir " +
                                quoted(dir.path()) + " 2>/dev/null");
    EXPECT_NE(bad.exitCode, 0);
}

TEST(CliTest, AHeadlessRunStopsAtItsBoundAndKeepsProgress) {
    TempDir dir;
    // Both runs share one folder, so the second builds on the first one's saved progress and the
    // dump below must read 2, not 1.
    for (int run = 1; run <= 2; ++run) {
        const auto r = runCommand(vantorra(dir) + "--headless --frames 30 --seed 9 --scene Sample --data-dir " + quoted(dir.path()) +
                                  " 2>/dev/null");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find("30 frames"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("seed 9"), std::string::npos) << r.out;
    }
    const auto dump = runCommand(vantorra(dir) + "prefs dump --data-dir " + quoted(dir.path()) + " 2>/dev/null");
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(json::parse(dump.out)["SampleLaunches"], 2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "log.txt"));
}

TEST(CliTest, BadFlagsAreRefusedWithAMessage) {
    TempDir dir;
    // Two entries fail as pairs: --frames excludes --seconds, and --level excludes --scene.
    for (const std::string flags : {"--seed abc", "--frames -3", "--size 12", "--frames 1 --seconds 1", "--bogus",
                                    "drive --level 0", "--level 1 --scene Level1", "--level 42"}) {
        const auto r = runCommand(vantorra(dir) + flags + " --headless --data-dir " + quoted(dir.path()) + " 2>&1");
        EXPECT_NE(r.exitCode, 0) << flags;
        EXPECT_FALSE(r.out.empty()) << flags;
    }
}

TEST(CliTest, AHeadlessLevelPrintsItsProgress) {
    TempDir dir;
    // Area 1 has to be reached within the 30-second bound, so a slower level opening fails this
    // test even if the run exits with 0.
    const auto r = runCommand(vantorra(dir) + "--headless --scene Level1 --seconds 30 --seed 4 --data-dir " +
                              quoted(dir.path()) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* progress : {"level 1 set up: \"CRIME CITY:\"", "arrived in area 1"})
        EXPECT_NE(r.out.find(progress), std::string::npos) << progress << "\n" << r.out;
    EXPECT_NE(r.out.find("scene 'Level1'"), std::string::npos) << r.out;
}

TEST(CliTest, PrefsExportAndImportMoveProgressBetweenFolders) {
    TempDir from, to;
    runCommand(vantorra(from) + "--headless --frames 2 --scene Sample --data-dir " + quoted(from.path()) + " 2>/dev/null");
    const auto file = from.path() / "progress.json";
    // The exported file is the only link between the two folders, so the 1 read at the end must
    // have travelled through it.
    EXPECT_EQ(runCommand(vantorra(from) + "prefs export " + quoted(file) + " --data-dir " + quoted(from.path()) + " 2>&1")
                  .exitCode,
              0);
    EXPECT_EQ(runCommand(vantorra(to) + "prefs import " + quoted(file) + " --data-dir " + quoted(to.path()) + " 2>&1")
                  .exitCode,
              0);
    const auto dump = runCommand(vantorra(to) + "prefs dump --data-dir " + quoted(to.path()) + " 2>/dev/null");
    EXPECT_EQ(json::parse(dump.out)["SampleLaunches"], 1);
}

}  // namespace
}  // namespace vt::test
