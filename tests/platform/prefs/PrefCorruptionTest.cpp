// A save file the store can't use is kept aside byte for byte, never
// overwritten, and the game goes on with a fresh store.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "PrefTestSupport.h"
#include "platform/prefs/PrefStore.h"

namespace vt {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// The standard fixes the output of std::mt19937 for a given seed, so a case gets the same bytes on
// each run.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

void makeDb(const fs::path& file, const char* sql) {
    sql::Db db = sql::Db::open(file);
    db.exec(sql);
}

// make must leave a file at the given path, because the test reads it back before a store opens
// it.
struct BadFile {
    const char* what;
    std::function<void(const fs::path&)> make;  // may leave a -wal beside the file
};

// Overwrites bytes 4096 to 12287, which are pages 2 and 3 when pages are 4096 bytes, and leaves
// the SQLite header whole. If the file is too short, ASSERT_GT leaves this helper but not the
// calling test.
void smashPages(const fs::path& f) {
    std::string bytes = test::readBytes(f);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    test::writeBytes(f, bytes);
}

// 400 values of 40 bytes make at least 16000 bytes, more than the 12288 that smashPages asks for.
// There is no commit() because closing the store saves the rows.
void fillStore(const fs::path& f) {
    PrefStore s(f);
    for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(40, 'v'));
}

std::vector<BadFile> badFiles() {
    return {
        {"random bytes beside a random -wal",
         [](const fs::path& f) {
             test::writeBytes(f, randomBytes(8192, 1));
             test::writeBytes(test::withSuffix(f, "-wal"), randomBytes(5000, 3));
         }},
        {"a text file", [](const fs::path& f) { test::writeBytes(f, "coins=100\nlevel=3\n"); }},
        {"SQLite header over garbage",
         [](const fs::path& f) { test::writeBytes(f, std::string("SQLite format 3\0", 16) + randomBytes(8176, 2)); }},
        {"a store with smashed pages",
         [](const fs::path& f) {
             fillStore(f);
             smashPages(f);
         }},
        {"a store with smashed pages and its last commit still in the -wal",
         [](const fs::path& f) {
             fillStore(f);
             smashPages(f);
             sql::Db raw = sql::Db::open(f);
             // SQLite normally copies the -wal into the main file and deletes it when the last
             // connection closes, and this case needs the -wal to stay.
             sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // as if the game was killed
             raw.exec("PRAGMA user_version = 1");  // rewrites page 1 only, into the -wal
         }},
        {"a store whose free-page list is damaged, which reading the rows never sees",
         [](const fs::path& f) {
             fillStore(f);
             {
                 // A second store is needed: within one unsaved frame the sets and deletes would
                 // cancel out, and no page in the file would be freed.
                 PrefStore s(f);
                 for (int i = 0; i < 300; ++i) s.deleteKey("key" + std::to_string(i));
             }
             std::string bytes = test::readBytes(f);
             // Byte 39 is the low byte of that count, so adding 3 makes the header disagree with
             // the real list: 4 becomes 7, for example. Even 253, which wraps to 0, ends up wrong.
             const auto freePages = static_cast<unsigned char>(bytes[39]);  // header: big-endian count at 36
             ASSERT_GT(freePages, 0);
             bytes[39] = static_cast<char>(freePages + 3);
             test::writeBytes(f, bytes);
         }},
        {"a prefs table of another shape",
         [](const fs::path& f) {
             makeDb(f, "CREATE TABLE prefs (name TEXT, amount INT); INSERT INTO prefs VALUES ('coins', 100)");
         }},
        {"another program's database",
         [](const fs::path& f) {
             makeDb(f, "CREATE TABLE scores (player TEXT, points INT); INSERT INTO scores VALUES ('ada', 3)");
         }},
        {"a store from a newer game",
         [](const fs::path& f) {
             // The key, type and value columns are present, so user_version is what sets this file
             // apart.
             makeDb(f,
                    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                    "INSERT INTO prefs VALUES ('coins', 0, 100); PRAGMA user_version = 99");
         }},
    };
}

TEST(PrefCorruption, UnusableFilesAreMovedAsideAndAFreshStoreStarts) {
    for (const auto& bad : badFiles()) {
        SCOPED_TRACE(bad.what);
        TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        bad.make(file);
        // Both files are read before the store opens, since opening is what moves them.
        const std::string original = test::readBytes(file);
        const auto walFile = test::withSuffix(file, "-wal");
        const std::optional<std::string> wal =
            fs::exists(walFile) ? std::optional(test::readBytes(walFile)) : std::nullopt;

        const uint64_t since = Log::lastSeq();
        std::optional<fs::path> aside;
        {
            // The inner scope closes the store, which saves coins without a commit() so that the
            // reopening below can find it.
            PrefStore s(file);
            aside = s.movedAside();
            ASSERT_TRUE(aside);
            EXPECT_EQ(s.dump(), nlohmann::json::object());
            s.setInt("coins", 5);
        }
        EXPECT_EQ(aside->parent_path(), dir.path());
        EXPECT_TRUE(aside->filename().string().starts_with("prefs.sqlite3.corrupt-")) << *aside;
        EXPECT_EQ(test::readBytes(*aside), original);
        if (wal) {
            // An empty -wal would let the next comparison pass without showing that content was
            // kept.
            EXPECT_FALSE(wal->empty());
            EXPECT_EQ(test::readBytes(test::withSuffix(*aside, "-wal")), *wal);
        }
        EXPECT_EQ(test::countLog(since, LogLevel::Error, file.string(), aside->string()), 1);

        // The replacement must be an ordinary store: opening it again moves nothing.
        const PrefStore again(file);
        EXPECT_FALSE(again.movedAside());
        EXPECT_EQ(again.getInt("coins"), 5);
    }
}

TEST(PrefCorruption, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    test::writeBytes(file, "");
    PrefStore s(file);
    EXPECT_FALSE(s.movedAside());
    s.setInt("x", 1);
    // The store on the next line opens while s is still alive, so the value has to be committed
    // first.
    s.commit();
    EXPECT_EQ(PrefStore(file).getInt("x"), 1);
}

TEST(PrefCorruption, AsideNamesNeverReuseAnExistingFile) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    // One timestamp serves all three calls so that the names collide on purpose: the plain name,
    // then -1, then -2.
    const auto when = std::chrono::system_clock::now();
    const fs::path first = freeSiblingPath(file, "corrupt", when);
    EXPECT_TRUE(std::regex_match(first.filename().string(), std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})")))
        << first;
    test::writeBytes(first, "x");
    EXPECT_EQ(freeSiblingPath(file, "corrupt", when), test::withSuffix(first, "-1"));
    // A leftover sidecar alone also claims the name.
    test::writeBytes(test::withSuffix(first, "-1-wal"), "x");
    EXPECT_EQ(freeSiblingPath(file, "corrupt", when), test::withSuffix(first, "-2"));
}

TEST(PrefCorruption, AFileThatCannotBeOpenedIsAnErrorNotAFreshStore) {
    TempDir dir;
    fs::create_directory(dir / "prefs.sqlite3");  // a folder where the file should be
    // Failing to open is told apart from bad content: the constructor throws and the folder is
    // left in place.
    EXPECT_THROW(PrefStore(dir / "prefs.sqlite3"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite3"));
}

}  // namespace
}  // namespace vt
