// `vantorra play --bot` from the shell: one JSON line with the result, the
// exit code by outcome, and flags it refuses.

#include <sstream>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Runs the play command and checks its result line, exit code and stored progress. The helper puts
// the flags first, then the data folder, then the redirection of stderr, which is dropped unless a
// test wants the message of a refusal. The exit codes tell outcomes apart: 0 for a win, 1 for a
// level played but not won, 2 for a --gun value refused before play. Each run meant to play gets a
// fresh folder, so no stored progress carries over into the next case.
std::string play(const TempDir& dir, const std::string& flags, const char* stderrTo = "2>/dev/null") {
    return std::string(VANTORRA_BINARY) + " play " + flags + " --data-dir " + quoted(dir.path()) + " " + stderrTo;
}

TEST(PlayCliTest, TheAutopilotWinsTheFirstLevelAndPrintsOneJsonLine) {
    TempDir dir;
    const auto r = runCommand(play(dir, "--bot --headless --seed 7"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line, extra;
    ASSERT_TRUE(std::getline(lines, line)) << r.out;
    EXPECT_FALSE(std::getline(lines, extra)) << "only the result on stdout: " << r.out;
    const json result = json::parse(line);
    for (const char* key : {"level", "outcome", "seconds", "kills", "head_shots", "health", "coins"})
        EXPECT_TRUE(result.contains(key)) << key << " in " << line;
    // The seven keys above and no others, so a field added to the result has to be added to that
    // list.
    EXPECT_EQ(result.size(), 7u) << line;
    EXPECT_EQ(result["level"], 1);
    EXPECT_EQ(result["outcome"], "won");
    EXPECT_GT(result["kills"].get<int>(), 0);
}

TEST(PlayCliTest, ALossOrRunningOutOfTimeIsNotAWin) {
    struct Case {
        const char* flags;
        const char* outcome;
    };
    // Two ways to miss the win: five seconds are too few to finish, and an autopilot that holds
    // its fire is beaten.
    for (const Case c : {Case{"--seconds 5", "timeout"}, Case{"--hold-fire", "lost"}}) {
        TempDir dir;
        const auto r = runCommand(play(dir, std::string("--bot --headless --seed 7 ") + c.flags));
        EXPECT_EQ(r.exitCode, 1) << c.flags << ": " << r.out;
        EXPECT_EQ(json::parse(r.out)["outcome"], c.outcome) << c.flags;
    }
}

// The gun is stored as the shop leaves it after a purchase: owned in the
// flag string, equipped; nothing else of the progress changes.
TEST(PlayCliTest, GunSetsTheStoredGunAsTheShopWouldBeforeTheLevel) {
    TempDir dir;
    // Three seconds are too few to win, which does not matter here: the gun is stored even though
    // the level is not finished.
    const auto r = runCommand(play(dir, "--bot --headless --seed 7 --seconds 3 --gun 6"));
    EXPECT_EQ(r.exitCode, 1) << r.out;  // out of time, as asked
    const auto dump = runCommand(std::string(VANTORRA_BINARY) + " prefs dump --data-dir " + quoted(dir.path()) + " 2>/dev/null");
    ASSERT_EQ(dump.exitCode, 0) << dump.out;
    const json prefs = json::parse(dump.out);
    // One digit per gun, counted from 0: the 1s are at positions 0 and 6, so gun 6 has been added
    // next to gun 0, and eight digits match the range 0 to 7.
    EXPECT_EQ(prefs["UnlockedGuns"], "10000010") << dump.out;
    EXPECT_EQ(prefs["currentGunSelected"], 6) << dump.out;
    EXPECT_FALSE(prefs.contains("gunUnlocked6")) << "the shop's buttons keep the flag string only";
}

TEST(PlayCliTest, ABadGunIsRefusedBeforeAnythingIsPlayed) {
    // 8 and -1 lie just outside the range; "07" and "1.5" show that a value must be a plain whole
    // number, without a leading zero or a fraction.
    for (const char* gun : {"8", "-1", "x", "", "07", "1.5"}) {
        TempDir dir;
        // The single quotes keep the empty value as an argument of its own; without them the shell
        // would drop it.
        const auto r = runCommand(play(dir, std::string("--bot --headless --gun '") + gun + "'", "2>&1"));
        EXPECT_EQ(r.exitCode, 2) << gun << ": " << r.out;
        EXPECT_NE(r.out.find("--gun"), std::string::npos) << gun << ": " << r.out;
        EXPECT_NE(r.out.find("0 to 7"), std::string::npos) << gun << ": " << r.out;
        EXPECT_EQ(r.out.find("\"outcome\""), std::string::npos) << gun << ": played anyway: " << r.out;
    }
}

TEST(PlayCliTest, TheFirstTutorialIsPlayedToItsCompletionPopUp) {
    TempDir dir;
    // A tutorial is chosen by scene name instead of level number, and completing it counts as a
    // win like any other.
    const auto r = runCommand(play(dir, "--bot --headless --seed 7 --scene TutorialHelp1"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const json result = json::parse(r.out);
    EXPECT_EQ(result["outcome"], "won");
    EXPECT_GT(result["kills"].get<int>(), 0);
}

TEST(PlayCliTest, BadFlagsAreRefusedWithAMessage) {
    TempDir dir;
    // Menu is a real scene, opened in a window by another test, but the autopilot has nothing to
    // win there and it is refused.
    for (const std::string flags : {"--bot --level 0", "--headless", "--bot --scene Menu", "--bot --level 42",
                                    "--bot --level 1 --scene Level1", "--bot --seconds -1"}) {
        const auto r = runCommand(play(dir, flags + " --headless", "2>&1"));
        EXPECT_NE(r.exitCode, 0) << flags;
        // Blanks and newlines alone do not count as a message.
        EXPECT_NE(r.out.find_first_not_of(" \n"), std::string::npos) << flags << ": no message";
        EXPECT_EQ(r.out.find("\"outcome\""), std::string::npos) << flags << ": played anyway: " << r.out;
    }
}

}  // namespace
}  // namespace vt::test
