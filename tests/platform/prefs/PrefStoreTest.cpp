/*
 * Checks the life of a preference value: set in memory, gathered into a frame, written on commit
 * or close, and read back by a second store on the same file. Most file-backed tests use scopes to
 * close one store before the next opens, while a few keep two open to see what has reached the
 * disk. Stores built without a path live in memory and serve the tests that need no file. JSON
 * export and import are tested for exact round trips and for leaving the store alone when a
 * document is refused. The last test covers the static Prefs front end, which forwards to
 * whichever store is in use and so carries state from one call to the next.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "PrefTestSupport.h"
#include "platform/prefs/Prefs.h"

namespace vt {
namespace {

using test::TempDir;
using Expected = std::variant<int, float, std::string>;

// The alternative held by value decides which setter put() calls and which type expectHolds()
// demands, so 2 and 2.f are different expectations.
struct Entry {
    std::string key;
    Expected value;
};

// get_if gives null when another alternative is held, so the last branch is reached only for
// strings.
void put(PrefStore& s, const Entry& e) {
    if (const int* i = std::get_if<int>(&e.value)) s.setInt(e.key, *i);
    else if (const float* f = std::get_if<float>(&e.value)) s.setFloat(e.key, *f);
    else s.setString(e.key, std::get<std::string>(e.value));
}

// Same type and same value, floats compared bit for bit.
void expectHolds(const PrefStore& s, const Entry& e) {
    SCOPED_TRACE("key " + testing::PrintToString(e.key));
    // A fatal failure leaves this helper only, so a caller's loop still goes on to the next entry.
    ASSERT_TRUE(s.hasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(s.typeOf(e.key), PrefType::Int);
        // Flipping the lowest bit always gives another int and can't overflow, as adding 1 to
        // int.max would: 1250 becomes 1251, and 2147483647 becomes 2147483646.
        EXPECT_EQ(s.getInt(e.key, *i ^ 1), *i);  // a default that differs from the value
    } else if (const float* f = std::get_if<float>(&e.value)) {
        EXPECT_EQ(s.typeOf(e.key), PrefType::Float);
        // Comparing bits catches a lost sign on zero, since -0.0f == 0.0f is true.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(e.key, 99.f)), std::bit_cast<uint32_t>(*f));
    } else {
        EXPECT_EQ(s.typeOf(e.key), PrefType::Text);
        EXPECT_EQ(s.getString(e.key, "<default>"), std::get<std::string>(e.value));
    }
}

// Values at the edges of each type, and keys/texts that would break SQL
// built as text.
std::vector<Entry> edgeEntries() {
    using namespace std::string_literals;
    // Keys must stay unique, because the restart test compares the number of entries with the size
    // of the dump. Texts must stay valid UTF-8 and floats finite, because the export test sends
    // the same list through JSON. The s suffix keeps the text with a NUL at its full 3 characters;
    // a plain literal would end at the NUL.
    return {
        {"coins", 1250},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.minus1", -1},
        {"volume", 0.1f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.negzero", -0.0f},
        {"name", "Ünïcødé ✓ 名前"s},
        {"empty", ""s},
        {"nul inside", "a\0b"s},
        {"'; DROP TABLE prefs; --", "x' OR '1'='1"s},
        {"Coins", 7},  // keys are case-sensitive: not the same as "coins"
        {""s, 3},
    };
}

TEST(PrefStore, ValuesOfEveryTypeSurviveARestart) {
    TempDir dir;
    const auto file = dir / "nested" / "folder" / "prefs.sqlite3";  // folders are created
    const auto entries = edgeEntries();
    {
        PrefStore s(file);
        for (const auto& e : entries) put(s, e);
        s.commit();
    }
    {
        PrefStore s(file);
        // Without this check, a store that was moved aside would show up only as a list of missing
        // keys.
        EXPECT_FALSE(s.movedAside());
        for (const auto& e : entries) expectHolds(s, e);
        EXPECT_EQ(s.dump().size(), entries.size());
        // A key may change type; only the new one remains.
        s.setString("coins", "lots");
        s.setFloat("name", 2.5f);
        s.commit();
    }
    // The third store proves that the type changes were saved, and that int.min, which the second
    // one left alone, is still there.
    PrefStore s(file);
    expectHolds(s, {"coins", std::string("lots")});
    expectHolds(s, {"name", 2.5f});
    expectHolds(s, {"int.min", std::numeric_limits<int>::min()});
}

TEST(PrefStore, DeletesPersist) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        PrefStore s(file);
        for (const char* k : {"a", "b", "c"}) s.setInt(k, 1);
        s.commit();
        s.deleteKey("b");
        s.setInt("born-and-gone", 1);  // within one frame the last change wins
        s.deleteKey("born-and-gone");
        // The reverse of the pair above: c is saved, deleted and set again in one frame, so 2 must
        // replace the 1 on disk.
        s.deleteKey("c");
        s.setInt("c", 2);
        EXPECT_FALSE(s.hasKey("b"));
        s.commit();
    }
    {
        PrefStore s(file);
        EXPECT_TRUE(s.hasKey("a"));
        EXPECT_FALSE(s.hasKey("b"));
        EXPECT_FALSE(s.hasKey("born-and-gone"));
        EXPECT_EQ(s.getInt("c"), 2);
        // The order matters: the wipe removes a and c, and a key set after it must survive the
        // same commit.
        s.deleteAll();
        s.setInt("after", 5);  // written in the same frame as the wipe
        EXPECT_FALSE(s.hasKey("a"));
        s.commit();
    }
    PrefStore s(file);
    EXPECT_EQ(s.dump(), nlohmann::json({{"after", 5}}));
}

TEST(PrefStore, WritesAreReadAtOnceButReachTheFileOnlyOnCommit) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PrefStore a(file);
    a.setInt("old", 1);
    a.setInt("wiped-later", 1);
    a.commit();
    EXPECT_FALSE(a.hasPendingWrites());

    a.setInt("level", 4);
    a.setFloat("sens", 0.75f);
    a.setString("gun", "rail");
    a.deleteKey("old");
    EXPECT_TRUE(a.hasPendingWrites());
    EXPECT_EQ(a.getInt("level"), 4);
    EXPECT_EQ(a.getFloat("sens"), 0.75f);
    EXPECT_EQ(a.getString("gun"), "rail");
    EXPECT_FALSE(a.hasKey("old"));
    {
        // A second store on the same file sees what has been committed, so it still holds old and
        // none of the new keys while a already answers with the changes.
        const PrefStore before(file);
        EXPECT_FALSE(before.hasKey("level"));
        EXPECT_FALSE(before.hasKey("sens"));
        EXPECT_FALSE(before.hasKey("gun"));
        EXPECT_TRUE(before.hasKey("old"));
    }
    a.commit();
    EXPECT_FALSE(a.hasPendingWrites());
    {
        const PrefStore after(file);
        EXPECT_EQ(after.getInt("level"), 4);
        EXPECT_EQ(after.getString("gun"), "rail");
        EXPECT_FALSE(after.hasKey("old"));
    }
    a.deleteAll();
    EXPECT_TRUE(a.hasPendingWrites());
    // The wipe is pending in a, so a store opened now still finds the key on disk.
    EXPECT_TRUE(PrefStore(file).hasKey("wiped-later"));
}

TEST(PrefStore, WritingTheValueAlreadyHeldIsNotAChange) {
    PrefStore s;
    s.setInt("n", 3);
    s.setFloat("f", 0.f);
    // Clears the pending state left by the first writes; without it the check below could not tell
    // whether the repeated writes counted as changes.
    s.commit();
    s.setInt("n", 3);
    s.setFloat("f", 0.f);
    EXPECT_FALSE(s.hasPendingWrites());
    s.setFloat("f", -0.f);  // a different float, even though it compares equal
    EXPECT_TRUE(s.hasPendingWrites());
}

TEST(PrefStore, ClosingTheStoreSavesTheLastFrame) {
    TempDir dir;
    // The temporary is destroyed at the end of its statement, so its destructor has saved the
    // value before the next store opens.
    const auto file = dir / "prefs.sqlite3";
    { PrefStore(file).setInt("quit-with", 9); }
    EXPECT_EQ(PrefStore(file).getInt("quit-with"), 9);
}

TEST(PrefStore, ReadsOfAnotherTypeOrMissingKeysGiveTheDefault) {
    // holds takes a const store, so a case can read but not disturb the ones after it.
    struct Case {
        const char* what;
        std::function<bool(const PrefStore&)> holds;
    };
    const std::vector<Case> cases = {
        {"text read of int", [](auto& s) { return s.getString("i", "d") == "d"; }},
        {"float read of int", [](auto& s) { return s.getFloat("i", 1.5f) == 1.5f; }},
        {"int read of float", [](auto& s) { return s.getInt("f", 9) == 9; }},
        {"text read of float", [](auto& s) { return s.getString("f") == ""; }},
        {"float read of text", [](auto& s) { return s.getFloat("t", -2.f) == -2.f; }},
        {"int read of text", [](auto& s) { return s.getInt("t", 4) == 4; }},
        {"int read of text holding a number", [](auto& s) { return s.getInt("digits", -1) == -1; }},
        {"missing int, no default", [](auto& s) { return s.getInt("nope") == 0; }},
        {"missing int, default", [](auto& s) { return s.getInt("nope", 5) == 5; }},
        {"missing float, no default", [](auto& s) { return s.getFloat("nope") == 0.f; }},
        {"missing float, default", [](auto& s) { return s.getFloat("nope", 0.5f) == 0.5f; }},
        {"missing text, no default", [](auto& s) { return s.getString("nope") == ""; }},
        {"missing text, default", [](auto& s) { return s.getString("nope", "z") == "z"; }},
        {"keys are case-sensitive", [](auto& s) { return s.getInt("I", 8) == 8; }},
        {"matching reads still work", [](auto& s) {
             return s.getInt("i") == 7 && s.getFloat("f") == 2.5f && s.getString("t") == "hi";
         }},
    };
    // One lambda fills both stores, so the cases can expect the same answers from memory and from
    // a reloaded file. The key digits holds the text 12, and reading it as an int must give the
    // default -1, not 12.
    auto fill = [](PrefStore& s) {
        s.setInt("i", 7);
        s.setFloat("f", 2.5f);
        s.setString("t", "hi");
        s.setString("digits", "12");
    };

    TempDir dir;
    {
        // The scope closes this store, and so saves it, before reopened loads the file.
        PrefStore s(dir / "prefs.sqlite3");
        fill(s);
    }
    PrefStore memory;
    fill(memory);
    const PrefStore reopened(dir / "prefs.sqlite3");
    // The cast gives both list items one type. &memory is a PrefStore* and &reopened a const
    // PrefStore*, from which the loop could not deduce its list.
    for (const PrefStore* s : {static_cast<const PrefStore*>(&memory), &reopened}) {
        for (const auto& c : cases) EXPECT_TRUE(c.holds(*s)) << c.what << (s == &memory ? " (in memory)" : " (reopened)");
    }
}

TEST(PrefStore, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        PrefStore s;
        s.setFloat("sens", 1.5f);
        // Without this commit the 1.5 would still be pending, and the hasPendingWrites() check
        // would fail even though the bad values were refused.
        s.commit();
        const uint64_t since = Log::lastSeq();
        s.setFloat("sens", bad);
        s.setFloat("fresh", bad);
        EXPECT_EQ(s.getFloat("sens"), 1.5f) << bad;
        EXPECT_FALSE(s.hasKey("fresh")) << bad;
        EXPECT_FALSE(s.hasPendingWrites()) << bad;
        // The message must name the key. The refusal of fresh does not add to the count, as its
        // key does not contain the search text.
        EXPECT_EQ(test::countLog(since, LogLevel::Error, "sens"), 1) << bad;
    }
}

TEST(PrefStore, UnreadableRowsAreSkippedButNeverDeleted) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    { PrefStore(file).setInt("good", 5); }
    {
        sql::Db raw = sql::Db::open(file);
        // Each row breaks a different rule: 1099511627776 is 2 to the power 40 and too big for an
        // int, 7 is not a known type, and the other three hold a value that does not match their
        // type. They go in through raw SQL because the setters can't produce them.
        raw.exec(
            "INSERT INTO prefs (key, type, value) VALUES"
            " ('huge', 0, 1099511627776), ('unknown-type', 7, 1), ('text-null', 2, NULL),"
            " ('float-text', 1, 'abc'), ('int-real', 0, 1.5)");
    }
    const uint64_t since = Log::lastSeq();
    {
        PrefStore s(file);
        EXPECT_FALSE(s.movedAside());
        EXPECT_EQ(s.getInt("good"), 5);
        for (const char* k : {"huge", "unknown-type", "text-null", "float-text", "int-real"}) {
            EXPECT_FALSE(s.hasKey(k)) << k;
            EXPECT_EQ(test::countLog(since, LogLevel::Warn, k), 1) << k;
        }
        // Forces a real save while the skipped rows are in the file, so the counts below show that
        // saving leaves them in place.
        s.setInt("more", 1);
        s.commit();
    }
    // good, the five unreadable rows and more make 7.
    EXPECT_EQ(test::queryText(file, "SELECT count(*) FROM prefs"), "7");
    EXPECT_EQ(test::queryText(file, "SELECT value FROM prefs WHERE key = 'huge'"), "1099511627776");
}

TEST(PrefStore, ExportImportKeepsEveryFloatBitForBit) {
    std::vector<Entry> entries = edgeEntries();
    std::mt19937 rng(20240607);
    while (entries.size() < 3000) {
        // Any 32-bit pattern can come up, so the sample takes in tiny, huge and denormal floats of
        // both signs. Patterns with all exponent bits set, about 1 in 256, are NaN or infinity and
        // are skipped, since setFloat() refuses them.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // The current size makes each key unique: the 15 edge entries come first, so the first
        // random one is r15. A skipped draw uses up no number.
        if (std::isfinite(f)) entries.push_back({"r" + std::to_string(entries.size()), f});
    }
    PrefStore from;
    for (const auto& e : entries) put(from, e);
    PrefStore to;
    // This key is in no entry, so its absence at the end shows that import replaces the contents
    // instead of merging.
    to.setInt("stale", 1);
    to.importJson(nlohmann::json::parse(from.exportJson().dump()));  // through text, as in a file
    for (const auto& e : entries) expectHolds(to, e);
    EXPECT_FALSE(to.hasKey("stale"));
}

TEST(PrefStore, ExportHasTheDocumentedShape) {
    PrefStore s;
    s.setInt("key", 3);
    s.setFloat("f", 0.5f);
    s.setString("t", "x");
    // The comparison is between parsed documents, so the order of keys and the spacing do not
    // matter.
    EXPECT_EQ(s.exportJson(), nlohmann::json::parse(R"({"format":"vantorra-prefs","version":1,"prefs":{
        "key":{"type":"int","value":3}, "f":{"type":"float","value":0.5}, "t":{"type":"text","value":"x"}}})"));
}

TEST(PrefStore, ExportRefusesTextThatJsonCannotCarry) {
    PrefStore s;
    // These two bytes are not valid UTF-8, which JSON text requires. The store accepts them, and
    // the refusal comes at export.
    s.setString("bad-bytes", "\xff\xfe");
    try {
        (void)s.exportJson();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // The error must name the key that holds the bad text. An exception from the JSON library
        // does not derive from std::runtime_error, so if one came through untranslated it would
        // miss this handler and fail the test.
        EXPECT_NE(std::string(e.what()).find("bad-bytes"), std::string::npos) << e.what();
    }
}

TEST(PrefStore, ImportReplacesTheContentsAndIsWrittenAtOnce) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PrefStore s(file);
    s.setInt("old", 1);
    s.commit();
    // Left uncommitted on purpose: the import must drop this pending write as well as the saved
    // key old.
    s.setInt("unsaved", 2);
    // The value 2 is a JSON integer under type float and must be accepted as 2.f, while 0.1 must
    // round to the same float as 0.1f.
    s.importJson(nlohmann::json::parse(
        R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":40},
            "sens":{"type":"float","value":0.1}, "hand-written":{"type":"float","value":2}}})"));
    EXPECT_FALSE(s.hasPendingWrites());
    const PrefStore other(file);  // on disk without a commit()
    for (const PrefStore* p : {static_cast<const PrefStore*>(&s), &other}) {
        EXPECT_EQ(p->getInt("coins"), 40);
        EXPECT_EQ(p->getFloat("sens"), 0.1f);
        EXPECT_EQ(p->getFloat("hand-written"), 2.f);
        EXPECT_FALSE(p->hasKey("old"));
        EXPECT_FALSE(p->hasKey("unsaved"));
    }
}

// Bad documents, each with a part of the message it must produce.
const std::vector<std::pair<const char*, const char*>>& badDocuments() {
    // Static, because callers get a reference that must outlive the call. The int cases sit one
    // step outside the range on both sides. 18446744073709551615 is 2 to the power 64 minus 1;
    // narrowed to a signed 64-bit number it would become -1 and pass a range check, so it has to
    // be checked as unsigned.
    static const std::vector<std::pair<const char*, const char*>> docs = {
        {R"([1,2])", "not a JSON object"},
        {R"({"version":1,"prefs":{}})", "format"},
        {R"({"format":"other-game","version":1,"prefs":{}})", "format"},
        {R"({"format":"vantorra-prefs","prefs":{}})", "version"},
        {R"({"format":"vantorra-prefs","version":2,"prefs":{}})", "unsupported version 2"},
        {R"({"format":"vantorra-prefs","version":"1","prefs":{}})", "version"},
        {R"({"format":"vantorra-prefs","version":1})", "prefs"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":[]})", "prefs"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"ok":{"type":"int","value":1},"coins":5}})",
         R"(key "coins")"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"value":5}}})", R"(key "coins": "type")"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int"}}})", R"(key "coins": "value")"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"bool","value":true}}})",
         R"(key "coins": unknown type "bool")"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":2147483648}}})",
         R"(key "coins": value 2147483648 is outside the 32-bit int range)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":-2147483649}}})",
         R"(key "coins": value -2147483649 is outside)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":18446744073709551615}}})",
         R"(key "coins": value 18446744073709551615 is outside)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"coins":{"type":"int","value":1.5}}})",
         R"(key "coins": value 1.5 is not an integer)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"sens":{"type":"float","value":"0.5"}}})",
         R"(key "sens": value "0.5" is not a number)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"sens":{"type":"float","value":1e39}}})",
         R"(key "sens": value 1e+39 is outside the 32-bit float range)"},
        {R"({"format":"vantorra-prefs","version":1,"prefs":{"name":{"type":"text","value":5}}})",
         R"(key "name": value 5 is not a string)"},
    };
    return docs;
}

TEST(PrefStore, BadImportDocumentsChangeNothing) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PrefStore s(file);
    s.setInt("coins", 42);
    s.setString("name", "ada");
    s.commit();
    // Stays uncommitted, so the loop can show that a refused import neither drops the pending
    // change nor writes it.
    s.setInt("this-frame", 1);
    const nlohmann::json before = s.dump();
    for (const auto& [doc, message] : badDocuments()) {
        SCOPED_TRACE(doc);
        try {
            s.importJson(nlohmann::json::parse(doc));
            // Unlike FAIL(), this does not return from the test, so the remaining documents are
            // still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // Checked after each document, so a half-applied import is blamed on the document that
        // caused it.
        EXPECT_EQ(s.dump(), before);
        EXPECT_TRUE(s.hasPendingWrites());
    }
    // s is still open, so the file holds the last commit: coins and name, without this-frame.
    const PrefStore onDisk(file);
    EXPECT_EQ(onDisk.dump(), nlohmann::json({{"coins", 42}, {"name", "ada"}}));
}

TEST(PrefStore, TheLargestFloatSpellingsAreAccepted) {
    // FLT_MAX printed with 9 digits is a double slightly above FLT_MAX that still rounds to it.
    PrefStore s;
    // A range check that compared the double with FLT_MAX directly would refuse these two. The
    // bound has to allow for rounding yet still refuse 1e39, which is in badDocuments().
    s.importJson(nlohmann::json::parse(
        R"({"format":"vantorra-prefs","version":1,"prefs":{"m":{"type":"float","value":3.4028235e38},
            "n":{"type":"float","value":-3.4028235e38}}})"));
    EXPECT_EQ(s.getFloat("m"), std::numeric_limits<float>::max());
    EXPECT_EQ(s.getFloat("n"), std::numeric_limits<float>::lowest());
}

TEST(Prefs, WorksWithoutSetupAndFollowsTheStoreInUse) {
    // Prefs is shared by the whole process, so the test begins by choosing the in-memory store
    // itself.
    Prefs::use(nullptr);
    Prefs::setInt("unit-test-only", 1);
    EXPECT_EQ(Prefs::getInt("unit-test-only"), 1);

    TempDir dir;
    {
        PrefStore store(dir / "prefs.sqlite3");
        Prefs::use(&store);
        EXPECT_EQ(&Prefs::store(), &store);
        // The key was set in the in-memory store, so it must not show through once another store
        // is in use.
        EXPECT_FALSE(Prefs::hasKey("unit-test-only"));
        Prefs::setInt("coins", 3);
        Prefs::setFloat("sens", 0.25f);
        Prefs::setString("gun", "rail");
        Prefs::commit();
        EXPECT_FALSE(store.hasPendingWrites());
        EXPECT_EQ(Prefs::getFloat("sens"), 0.25f);
        // Comes after the commit, so this deletion reaches the file when store is closed; the last
        // check of the test depends on that.
        Prefs::deleteKey("gun");
        EXPECT_EQ(Prefs::getString("gun", "none"), "none");
        // Must happen before the scope ends, or Prefs would keep pointing at a destroyed store.
        Prefs::use(nullptr);
    }
    EXPECT_FALSE(Prefs::hasKey("unit-test-only"));  // a fresh in-memory store, not the old one
    EXPECT_FALSE(Prefs::hasKey("coins"));
    const PrefStore reopened(dir / "prefs.sqlite3");
    EXPECT_EQ(reopened.getInt("coins"), 3);
    EXPECT_FALSE(reopened.hasKey("gun"));
}

}  // namespace
}  // namespace vt
