// `vantorra prefs export|import|dump` against real data folders.

#include "app/PrefsCommand.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "PrefTestSupport.h"
#include "platform/prefs/PrefStore.h"

namespace vt {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Runs the export, import and dump commands on store files in a temp folder, then checks the
// return code, the text on stderr and what is left on disk. A store is filled through PrefStore
// and closed before the command opens it by data folder; reopening it afterwards shows the result.
// Success is 0 and a refusal is 1, with the reason on std::cerr, which CaptureCerr must already be
// holding. Leftover temp files and copies of replaced stores are found by name prefix; a missing
// folder gives an empty list, and the order of matches is unspecified, so the tests expect none or
// exactly one.
std::vector<fs::path> filesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
    return out;
}

// Picks values that a careless conversion would lose: both ends of int, the smallest denormal,
// negative zero, quotes and a non-ASCII character, and a key that would be SQL if pasted into a
// statement. The store closes on return, so the command finds a finished file.
void fillProgress(const fs::path& dataDir) {
    PrefStore s(prefsFile(dataDir));
    s.setInt("coins", std::numeric_limits<int>::max());
    s.setInt("debt", std::numeric_limits<int>::min());
    s.setInt("level", -7);
    s.setFloat("sens", 0.1f);
    s.setFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.setFloat("negzero", -0.0f);
    s.setFloat("max", std::numeric_limits<float>::max());
    s.setString("gun", "rail \"mk2\" ✓");
    s.setString("'; DELETE FROM prefs; --", "");
}

TEST(PrefsCommand, ExportThenImportMovesProgressToAnotherMachine) {
    TempDir dir;
    const auto home = dir / "home";
    const auto other = dir / "other";
    const auto exported = dir / "progress.json";
    fillProgress(home);

    test::CaptureCerr err;
    ASSERT_EQ(prefsExport(home, exported), 0) << err.text();
    EXPECT_EQ(filesStartingWith(dir.path(), "progress.json.tmp"), std::vector<fs::path>{});
    ASSERT_EQ(prefsImport(other, exported), 0) << err.text();
    EXPECT_EQ(filesStartingWith(other, "prefs.sqlite3.before-import"), std::vector<fs::path>{}) << "nothing to keep";

    const PrefStore a(prefsFile(home));
    const PrefStore b(prefsFile(other));
    EXPECT_EQ(b.exportJson(), a.exportJson());
    // Compares bits because == calls -0.0 and 0.0 equal. The defaults differ (1 and 2), so a key
    // missing from both stores fails instead of matching.
    for (const char* key : {"sens", "tiny", "negzero", "max"})
        EXPECT_EQ(std::bit_cast<uint32_t>(b.getFloat(key, 1.f)), std::bit_cast<uint32_t>(a.getFloat(key, 2.f))) << key;
    EXPECT_EQ(b.getFloat("sens"), 0.1f);
    EXPECT_EQ(b.getInt("debt"), std::numeric_limits<int>::min());
    EXPECT_EQ(b.getString("gun"), "rail \"mk2\" ✓");
    EXPECT_EQ(b.typeOf("'; DELETE FROM prefs; --"), PrefType::Text);
}

TEST(PrefsCommand, ImportKeepsACopyOfTheStoreItReplaces) {
    TempDir dir;
    const auto data = dir / "data";
    {
        PrefStore s(prefsFile(data));
        s.setInt("coins", 99);
        s.setInt("only-here", 1);
    }
    const auto doc = dir / "in.json";
    test::writeBytes(doc, R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":5}}})");

    test::CaptureCerr err;
    ASSERT_EQ(prefsImport(data, doc), 0) << err.text();
    const auto copies = filesStartingWith(data, "prefs.sqlite3.before-import-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(err.text().find(copies[0].string()), std::string::npos) << err.text();

    const PrefStore now(prefsFile(data));
    // An import replaces the whole store and does not merge: "only-here" is gone, and survives
    // only in the copy.
    EXPECT_EQ(now.dump(), nlohmann::json({{"coins", 5}}));
    const PrefStore before(copies[0]);
    EXPECT_FALSE(before.movedAside());
    EXPECT_EQ(before.dump(), nlohmann::json({{"coins", 99}, {"only-here", 1}}));
}

TEST(PrefsCommand, BadImportFilesChangeNothing) {
    // Each case pairs a file's text with a part of the expected message. 4294967296 is 2^32, which
    // would become 0 if cut to 32 bits. In the last case "a" is valid and "gun" has no value, so
    // an import that wrote while it read would leave "a" behind.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{)", "not valid JSON"},
        {"\xff\xfe{}", "not valid JSON"},
        {R"({"format":"vantorra-prefs","version":3,"prefs":{}})", "unsupported version 3"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":4294967296}}})",
         R"(key "coins": value 4294967296 is outside the 32-bit int range)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"a":{"type":"int","value":1},"gun":{"type":"text"}}})",
         R"(key "gun")"},
    };
    TempDir dir;
    const auto data = dir / "data";
    { PrefStore(prefsFile(data)).setInt("coins", 42); }
    // The temporary store above is closed by now. Comparing raw bytes also catches a rewrite that
    // ends with the same values.
    const std::string storeBytes = test::readBytes(prefsFile(data));
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const auto doc = dir / "in.json";
        test::writeBytes(doc, text);
        // A new capture for each case, so a message from an earlier one can't satisfy this check.
        test::CaptureCerr err;
        EXPECT_EQ(prefsImport(data, doc), 1);
        EXPECT_NE(err.text().find(message), std::string::npos) << err.text();
        EXPECT_EQ(test::readBytes(prefsFile(data)), storeBytes);
        EXPECT_EQ(filesStartingWith(data, "prefs.sqlite3.before-import"), std::vector<fs::path>{});
    }
    test::CaptureCerr err;
    EXPECT_EQ(prefsImport(data, dir / "missing.json"), 1);
    EXPECT_NE(err.text().find("missing.json"), std::string::npos) << err.text();
    EXPECT_EQ(PrefStore(prefsFile(data)).dump(), nlohmann::json({{"coins", 42}}));
}

TEST(PrefsCommand, ExportReplacesTheTargetOnlyWithACompleteFile) {
    TempDir dir;
    const auto data = dir / "data";
    const auto target = dir / "out.json";
    test::CaptureCerr err;

    // No store: an error, and no store is created by looking.
    EXPECT_EQ(prefsExport(data, target), 1);
    EXPECT_FALSE(fs::exists(prefsFile(data)));
    EXPECT_FALSE(fs::exists(target));

    { PrefStore(prefsFile(data)).setInt("coins", 1); }
    test::writeBytes(target, "previous export");
    ASSERT_EQ(prefsExport(data, target), 0) << err.text();
    EXPECT_EQ(nlohmann::json::parse(test::readBytes(target))["prefs"]["coins"]["value"], 1);

    // A text JSON can't carry: the error names the key, the old export stays.
    { PrefStore(prefsFile(data)).setString("bad-bytes", "\xc3\x28"); }
    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 can't continue it, so the text just stored is
    // not valid UTF-8. The target is read before the export that must fail.
    const std::string previous = test::readBytes(target);
    EXPECT_EQ(prefsExport(data, target), 1);
    EXPECT_NE(err.text().find("bad-bytes"), std::string::npos) << err.text();
    EXPECT_EQ(test::readBytes(target), previous);

    EXPECT_EQ(prefsExport(data, dir / "no-such-folder" / "out.json"), 1);
    // Checked last so that it covers the failed exports as well as the good one.
    EXPECT_EQ(filesStartingWith(dir.path(), "out.json.tmp"), std::vector<fs::path>{});
}

TEST(PrefsCommand, DumpPrintsTheValues) {
    TempDir dir;
    const auto data = dir / "data";
    test::CaptureCerr err;
    {
        std::ostringstream out;
        EXPECT_EQ(prefsDump(data, out), 0);
        EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::object());
        EXPECT_FALSE(fs::exists(prefsFile(data)));
    }
    {
        PrefStore s(prefsFile(data));
        s.setInt("coins", 42);
        s.setFloat("sens", 0.1f);
        s.setString("gun", "rail");
    }
    std::ostringstream out;
    ASSERT_EQ(prefsDump(data, out), 0) << err.text();
    // The value must print as 0.1: widening the stored float to double would give
    // 0.10000000149011612, which is not equal.
    EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json({{"coins", 42}, {"sens", 0.1}, {"gun", "rail"}}));
    // Parsing ignores white space, so the layout is checked on the raw text.
    EXPECT_NE(out.str().find("\n  \"coins\": 42"), std::string::npos) << "pretty-printed:\n" << out.str();
}

}  // namespace
}  // namespace vt
