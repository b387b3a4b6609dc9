// A frame whose save fails keeps its changes and saves them later.
// Tests run as root here, so permissions can't make a file unwritable: the
// failures come from a lock held by another connection and from a file size
// limit, which hits root too and fails writes the way a full disk does.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PrefTestSupport.h"
#include "platform/prefs/PrefStore.h"

namespace vt {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(PrefCommitFailure, ALockedDatabaseKeepsTheFramesUntilACommitGoesThrough) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PrefStore store(file);
    store.setInt("a", 1);
    store.setInt("b", 1);
    store.commit();

    sql::Db other = sql::Db::open(file);
    other.exec("BEGIN EXCLUSIVE");

    const uint64_t since = Log::lastSeq();
    store.setInt("b", 2);
    store.setString("name", "ada");
    store.deleteKey("a");
    store.commit();  // must return, not throw into the frame loop
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_EQ(store.getInt("b"), 2);

    // Later frames pile onto the unsaved ones, last write winning.
    for (int frame = 0; frame < 4; ++frame) {
        store.setInt("b", 3 + frame);
        store.setFloat("sens", 0.25f);
        store.commit();
    }
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_EQ(test::countLog(since, LogLevel::Error, "could not save", file.string()), 1) << "logged once, not every frame";
    EXPECT_EQ(test::queryText(other, "SELECT group_concat(key || '=' || value) FROM prefs"), "a=1,b=1");

    other.exec("ROLLBACK");
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(test::countLog(since, LogLevel::Info, "again after 5 failed attempts"), 1);

    const PrefStore reopened(file);
    EXPECT_EQ(reopened.dump(), nlohmann::json({{"b", 6}, {"name", "ada"}, {"sens", 0.25}}));
}

// Runs in a child, since the limit and the ignored signal are per process.
// Exit code: 0 all as expected, otherwise the number of the failed step.
[[noreturn]] void commitIntoAFullDisk(const fs::path& file) {
    try {
        PrefStore store(file);
        store.setInt("coins", 10);
        store.commit();

        signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() instead of being killed
        rlimit old{};
        if (getrlimit(RLIMIT_FSIZE, &old) != 0) _exit(10);
        uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal", "-shm"}) largest = std::max(largest, fs::file_size(test::withSuffix(file, suffix)));
        rlimit full = old;
        full.rlim_cur = largest;  // no file may grow any more
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);

        const uint64_t since = Log::lastSeq();
        store.setString("big", std::string(1 << 20, 'x'));
        store.setInt("coins", 20);
        store.commit();
        if (!store.hasPendingWrites()) _exit(12);
        if (test::countLog(since, LogLevel::Error, "could not save") != 1) _exit(13);
        if (store.getInt("coins") != 20) _exit(14);

        if (setrlimit(RLIMIT_FSIZE, &old) != 0) _exit(15);
        store.commit();
        if (store.hasPendingWrites()) _exit(16);
        _exit(0);
    } catch (...) {
        _exit(20);
    }
}

TEST(PrefCommitFailure, AFullDiskKeepsTheFrameUntilThereIsRoom) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) commitIntoAFullDisk(file);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "failed step, see commitIntoAFullDisk";

    EXPECT_EQ(test::queryText(file, "PRAGMA integrity_check"), "ok");
    const PrefStore s(file);
    EXPECT_EQ(s.getInt("coins"), 20);
    EXPECT_EQ(s.getString("big").size(), size_t{1} << 20);
}

}  // namespace
}  // namespace vt
