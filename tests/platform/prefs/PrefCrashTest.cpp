// A game killed at any moment keeps every frame it committed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include <fmt/format.h>

#include "PrefTestSupport.h"
#include "platform/prefs/PrefStore.h"

namespace vt {
namespace {

constexpr int kKeyRing = 50;

// What frame n writes; the checks below recompute it from the frame found.
std::string labelFor(int n) { return fmt::format("frame {}", n); }
// Some frames carry several pages, so a kill can land inside a multi-page commit.
std::string blobFor(int n) { return std::string(static_cast<size_t>(n % 7) * 1500, static_cast<char>('a' + n % 26)); }

// Child process: play frames forever, reporting each committed one.
[[noreturn]] void playFrames(const std::filesystem::path& file, int reportFd) {
    try {
        PrefStore store(file);
        for (int32_t n = 1;; ++n) {
            store.setInt("frame", n);
            store.setInt(fmt::format("k{}", n % kKeyRing), n);
            store.setFloat("half", static_cast<float>(n) * 0.5f);
            store.setString("label", labelFor(n));
            store.setString("blob", blobFor(n));
            store.commit();
            if (store.hasPendingWrites()) _exit(3);
            if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
        }
    } catch (...) {
        _exit(5);
    }
}

// The parent wakes on each report, so a kill sent straight away lands just
// after a commit, between frames. Spinning a little first moves the kill to
// an arbitrary point inside the frames that follow.
void spin(std::mt19937& rng) {
    volatile unsigned sink = 0;
    for (unsigned i = rng() % 400000; i > 0; --i) sink = sink + i;
}

TEST(PrefCrash, KilledMidStreamKeepsEveryReportedFrame) {
    std::mt19937 rng(7);
    for (const int killAfter : {200, 251, 357, 402, 611, 733, 1024, 1500}) {
        SCOPED_TRACE(fmt::format("kill after {} reports", killAfter));
        test::TempDir dir;
        const auto file = dir / "prefs.sqlite3";

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playFrames(file, fds[1]);
        }
        close(fds[1]);

        int reported = 0;
        int32_t n = 0;
        for (int seen = 0; seen < killAfter && read(fds[0], &n, sizeof n) == sizeof n; ++seen) reported = n;
        spin(rng);
        kill(child, SIGKILL);
        // Reports already in the pipe are frames committed before the kill.
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own with exit code " << WEXITSTATUS(status);
        ASSERT_GE(reported, killAfter);

        EXPECT_EQ(test::queryText(file, "PRAGMA integrity_check"), "ok");
        const PrefStore s(file);
        EXPECT_FALSE(s.movedAside());
        const int frame = s.getInt("frame", -1);
        // At most one frame beyond the last report: committed, killed before reporting.
        EXPECT_GE(frame, reported);
        EXPECT_LE(frame, reported + 1);
        for (int k = std::max(1, frame - kKeyRing + 1); k <= frame; ++k)
            EXPECT_EQ(s.getInt(fmt::format("k{}", k % kKeyRing), -1), k) << "frame " << frame;
        EXPECT_EQ(s.getFloat("half"), static_cast<float>(frame) * 0.5f);
        EXPECT_EQ(s.getString("label"), labelFor(frame));
        EXPECT_EQ(s.getString("blob"), blobFor(frame));
    }
}

}  // namespace
}  // namespace vt
