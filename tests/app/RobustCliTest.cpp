// The game as a process under faults: what it is told to open does not
// load, the store cannot be written or is damaged, a signal ends it. Each
// ends with a clear message and an exit code to match, and nothing stored
// is lost or replaced.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

// Runs the built game as a child process and judges it from outside: by its exit code, by the text
// it prints and by the bytes left in its data folder. Most runs go through a shell command line,
// with JSON requests piped into the driver where a test needs them; the signal test spawns the
// game directly, so that it knows the process id and holds both pipes. Each run gets a temporary
// data folder, so no test sees the player's own store. Where saved progress is needed the game
// writes it first, and what it holds afterwards is compared with that.
extern char** environ;

namespace vt::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string binary() { return VANTORRA_BINARY; }

// The caller passes lines already quoted for the shell, one word per request. printf repeats its
// format for every argument, so two quoted words arrive as two input lines. The game stands last
// in the pipeline, which makes its exit code the one the shell returns.
std::string drive(const TempDir& dir, const std::string& lines, const std::string& flags = "") {
    return "printf '%s\\n' " + lines + " | " + binary() + " drive --headless " + flags + " --data-dir " + quoted(dir.path());
}

// Read in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, which fails against any non-empty expectation.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted because a directory iterator promises no order, and callers compare the whole list.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Saved progress with coins 777, made by the game itself.
void storeCoins(const TempDir& dir) {
    const auto r = runCommand(drive(dir, R"('{"cmd":"prefs.set","key":"coins","type":"int","value":777}' '{"cmd":"quit"}')") +
                              " 2>/dev/null");
    // A failed ASSERT returns from this helper only, which is also why the helper returns void.
    ASSERT_EQ(r.exitCode, 0) << r.out;
}

TEST(RobustCliTest, ACommandLineTheGameCannotCarryOutExitsNonZero) {
    // Two kinds of refusal: scenes that cannot be opened, by number and by name, with and without
    // the driver, and run lengths that read as floating-point numbers but give no usable duration.
    const char* cases[] = {
        "--headless --scene 3 --frames 5",
        "--headless --scene NoSuchScene --frames 5",
        "--headless --seconds nan",
        "--headless --seconds inf",
        "--headless --seconds 1e300",
        "drive --headless --scene 3",
    };
    for (const char* flags : cases) {
        TempDir dir;
        // With /dev/null as input the drive case meets the end of input at once instead of waiting
        // on the terminal of whoever runs the tests.
        const auto r = runCommand(binary() + " " + flags + " --data-dir " + quoted(dir.path()) + " </dev/null 2>/dev/null");
        EXPECT_NE(r.exitCode, 0) << flags << ": " << r.out;
    }
}

TEST(RobustCliTest, PrefsDumpAndExportReportADamagedStoreAndLeaveItAsItIs) {
    for (const char* verb : {"dump", "export"}) {
        SCOPED_TRACE(verb);
        TempDir dir;
        const std::string garbage = "this is not a database, but the player's file all the same\n";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the game starts.
        std::ofstream(dir / "prefs.sqlite3") << garbage;
        // The export goes to a second folder, so that the listing of the data folder below shows
        // only what the game did to the store.
        const TempDir out;
        // Only export takes a target path. Standard error is merged into the output because the
        // message is searched for there.
        const std::string command = binary() + " prefs " + verb + (std::string(verb) == "export" ? " " + quoted(out / "x.json") : "") +
                                    " --data-dir " + quoted(dir.path()) + " 2>&1";
        const auto r = runCommand(command);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
        EXPECT_EQ(fileBytes(dir / "prefs.sqlite3"), garbage);
        // The exact listing also catches a journal, a backup copy or a fresh database beside the
        // damaged file.
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"prefs.sqlite3"}) << "nothing moved aside or created";
        EXPECT_FALSE(fs::exists(out / "x.json"));
    }
}

TEST(RobustCliTest, AHostileImportIsRefusedWithAShortMessageAndTheStoreKept) {
    TempDir dir;
    storeCoins(dir);
    // The baseline is the game's own dump, so the check after each import is about the stored
    // values and not about the file's bytes.
    const auto dumpBefore = runCommand(binary() + " prefs dump --data-dir " + quoted(dir.path()) + " 2>/dev/null").out;
    const std::string head = R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":)";
    // The head leaves three objects open, hence the three closing braces. In turn: nesting 100000
    // deep, a number beyond the range of a double, a 1 MiB string where an int is declared, a
    // version no integer can hold, and a good coins value of 5 followed by a run of braces, where
    // the good part must not be stored by itself.
    const std::string cases[] = {
        head + std::string(100000, '[') + std::string(100000, ']') + "}}}",
        head + "1e400}}}",
        head + "\"" + std::string(1 << 20, 'x') + "\"}}}",
        R"({"format":"vantorra-prefs","version":1e300,"prefs":{}})",
        head + "5}, \"x\": " + std::string(70, '{') + std::string(70, '}') + "}}",
    };
    for (const std::string& doc : cases) {
        SCOPED_TRACE(doc.substr(0, 100));
        std::ofstream(dir / "in.json") << doc;
        const auto r = runCommand(binary() + " prefs import " + quoted(dir / "in.json") + " --data-dir " + quoted(dir.path()) + " 2>&1");
        // Exactly 1, not just non-zero, so that a crash does not pass for a refusal.
        EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 300);
        // The limit covers both output streams and keeps the game from echoing the document, which
        // is over a megabyte in one case.
        EXPECT_LE(r.out.size(), 400u) << r.out.substr(0, 600);
        EXPECT_EQ(runCommand(binary() + " prefs dump --data-dir " + quoted(dir.path()) + " 2>/dev/null").out, dumpBefore);
    }
}

// Root may write anywhere; the read-only runs then go as another user.
std::string asUnprivileged() {
    // Three answers: empty when the tests already run as an ordinary user, "none" when root cannot
    // be given up, otherwise a command prefix whose trailing space lets the binary's path follow
    // directly. Clearing the groups matters because root's extra groups could still grant access.
    if (::geteuid() != 0) return {};
    if (::access("/usr/bin/setpriv", X_OK) != 0) return "none";
    return "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
}

TEST(RobustCliTest, AStoreThatCannotBeWrittenIsShownReadOnlyAndTheRunSaysItWasNotSaved) {
    const std::string as = asUnprivileged();
    if (as == "none") GTEST_SKIP() << "running as root without setpriv";
    TempDir dir;
    storeCoins(dir);
    const std::string before = fileBytes(dir / "prefs.sqlite3");
    // Files and folder both lose their write permission: SQLite creates its journal beside the
    // database, so the folder counts as much as the file.
    for (const auto& e : fs::directory_iterator(dir.path())) fs::permissions(e.path(), fs::perms(0444));
    fs::permissions(dir.path(), fs::perms(0555));
    // The temp folder's parents must let the other user through.
    const auto r = runCommand("printf '%s\\n' '{\"cmd\":\"prefs.get\",\"key\":\"coins\"}' "
                              "'{\"cmd\":\"prefs.set\",\"key\":\"coins\",\"type\":\"int\",\"value\":5}' '{\"cmd\":\"quit\"}' | " +
                              as + binary() + " drive --headless --data-dir " + quoted(dir.path()) + " 2>" +
                              quoted(fs::temp_directory_path() / ("vantorra-ro-" + std::to_string(::getpid()) + ".err")));
    const fs::path errFile = fs::temp_directory_path() / ("vantorra-ro-" + std::to_string(::getpid()) + ".err");
    const std::string err = fileBytes(errFile);
    fs::remove(errFile);
    // Write permission comes back before the first ASSERT that could leave the test, because files
    // in a folder without it cannot be deleted.
    fs::permissions(dir.path(), fs::perms(0755));
    EXPECT_NE(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    std::string get, set, quit;
    // One answer line per request, in the order sent. The answer to the set is read only to reach
    // the one for quit.
    ASSERT_TRUE(std::getline(lines, get) && std::getline(lines, set) && std::getline(lines, quit)) << r.out;
    EXPECT_EQ(json::parse(get)["value"], 777) << "the progress on disk is shown";
    EXPECT_EQ(json::parse(quit)["ok"], false) << quit;
    EXPECT_NE(err.find("this run will not be saved"), std::string::npos) << err;
    EXPECT_EQ(fileBytes(dir / "prefs.sqlite3"), before) << "the store is not touched";

    // A headless run that could not save says so in its exit code too.
    fs::permissions(dir.path(), fs::perms(0555));
    const auto headless = runCommand(as + binary() + " --headless --frames 3 --data-dir " + quoted(dir.path()) + " 2>/dev/null");
    fs::permissions(dir.path(), fs::perms(0755));
    EXPECT_EQ(headless.exitCode, 1) << headless.out;
    EXPECT_EQ(fileBytes(dir / "prefs.sqlite3"), before);
}

// A driver told to stop by a signal after a prefs.set that no frame has
// committed yet: the value is saved and the exit is clean.
TEST(RobustCliTest, SigtermAndSigintSaveTheDriversPendingPrefsAndEndCleanly) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        int toChild[2], fromChild[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(fromChild), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        // File actions run in the order added, so the originals are closed after their copies are
        // in place. The child must not keep toChild[1]: holding a write end of its own input, it
        // would never see the end of that input.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&fa, fd);
        const std::string bin = binary(), data = dir.path().string();
        // The list must end in a null pointer, and bin and data must outlive the spawn call
        // because argv points into them.
        std::vector<char*> argv = {const_cast<char*>(bin.c_str()), const_cast<char*>("drive"),
                                   const_cast<char*>("--headless"), const_cast<char*>("--data-dir"),
                                   const_cast<char*>(data.c_str()), nullptr};
        pid_t pid = 0;
        // posix_spawn returns the error number itself, with 0 for success.
        ASSERT_EQ(posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        const std::string request = R"({"cmd":"prefs.set","key":"coins","type":"int","value":4242})"
                                    "\n";
        ASSERT_EQ(::write(toChild[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));
        std::string answer;
        // Reading up to the newline waits until the set has been answered, so the signal cannot
        // overtake the request. The loop also ends if the child closes its output, so an early
        // death fails the check below instead of hanging.
        char c = 0;
        while (::read(fromChild[0], &c, 1) == 1 && c != '\n') answer += c;
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
        ::kill(pid, sig);
        // Should the signal land just before the driver's next read, the end
        // of input still ends it; either way it must not die of the signal.
        ::close(toChild[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fromChild[0]);
        // The exit code has a meaning only if the process exited by itself, so this is asserted
        // first.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const auto dump = runCommand(binary() + " prefs dump --data-dir " + quoted(dir.path()) + " 2>/dev/null");
        // A missing key reads as 0 and fails the comparison instead of throwing.
        EXPECT_EQ(json::parse(dump.out).value("coins", 0), 4242) << dump.out;
    }
}

}  // namespace
}  // namespace vt::test
