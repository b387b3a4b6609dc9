// Hostile documents: nesting, numbers beyond range, values too large to
// quote, prefabs that multiply, settings files built to crash the reader.

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Core.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/JsonRead.h"
#include "platform/core/EngineImpl.h"
#include "platform/core/SceneData.h"
#include "platform/core/Settings.h"
#include "support/TempDir.h"

namespace vt::test {
namespace {

using nlohmann::json;

// The depth counts the outermost array: nested(1) is "[]", so nested(64) sits exactly on the limit
// and nested(65) is the first beyond it.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each row must parse or throw a JsonReadError whose text contains the given words; any other
// exception is not caught here and fails the test. The depth has to be checked during parsing,
// since a reader that first recursed through 100000 levels could run out of stack.
TEST(HostileJsonTest, NestingIsLimitedWhileParsingAndNumbersBeyondDoubleAreErrors) {
    struct Case {
        std::string text;
        const char* error;  // nullptr: parses
    };
    // An object counts as a level just as an array does: around nested(63) it makes 64 and parses,
    // around nested(64) it makes 65 and is refused. The 401 nines, like 1e400, exceed the largest
    // double, about 1.8e308.
    const Case cases[] = {
        {nested(64), nullptr},
        {nested(65), "nested deeper than 64"},
        {nested(100000), "nested deeper than 64"},
        {"{\"a\":" + nested(63) + "}", nullptr},
        {"{\"a\":" + nested(64) + "}", "nested deeper than 64"},
        {"{\"seconds\":1e400}", "number overflow"},
        {"[" + std::string(401, '9') + "]", "number overflow"},
        {"{\"a\":", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (!c.error) {
            EXPECT_NO_THROW(readJson(c.text));
            continue;
        }
        try {
            readJson(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonReadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
            EXPECT_LE(what.size(), 200u) << "the message quotes only a little of the input";
        }
    }
}

// Text is read by a quick reader that hands anything unusual to the
// library's parser; both paths must give the same document (numbers keep
// their kind) or the same error. The stream overload uses the library alone.
TEST(HostileJsonTest, QuickReaderGivesTheLibrarysDocumentOrError) {
    // The text with a NUL inside gives its length, 5, because a string built from the literal
    // alone would end at the NUL.
    const std::string texts[] = {
        " {\"b\" : [1, -2, 3.5, true, false, null],\n\t\"a\":\"x\"}\r\n", "[]", "{}", "\"\"", "[[],{}]",
        "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u20ac\\ud83d\\ude00\"", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\"",
        "[0,-0,-0.0,1e5,1E+5,1.5e-3,0.1,123456789.123456789]",
        "[[1,[2,3,[4,5,6,7,8,9,[10,11,12,13,14,15,16,17]]],18],[[[19]],{\"a\":[20,[21,22]]}],23]",
        "[18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809,1e-400]",
        "{\"a\":1,\"a\":2}", "\xef\xbb\xbf{\"bom\":1}", nested(64), nested(65),
        // Not JSON.
        "", " ", "01", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "[1] x", "tru", "-", "1.", "1e", "+1", "\"\\ud800\"",
        "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\\x\"", "\"\\u12g4\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", std::string("\"a\0b\"", 5), "\"tab\there\"", "\"open", "{\"seconds\":1e400}"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        // Each string ends up holding either the dumped document or "error: " and the message, so
        // one comparison also catches a text that only one of the readers accepts. An integer
        // dumps as 1 and a double as 1.0, so a change between those kinds shows.
        std::string quick, library;
        // On a fresh thread: the reader's per-thread lists start empty and grow while it reads.
        std::thread([&] {
            // The catch has to be inside the thread's function, because an exception leaving it
            // would end the whole process.
            try {
                quick = readJson(std::string_view(text)).dump();
            } catch (const JsonReadError& e) {
                quick = std::string("error: ") + e.what();
            }
        }).join();
        try {
            std::istringstream in(text);
            library = readJson(in).dump();
        } catch (const JsonReadError& e) {
            library = std::string("error: ") + e.what();
        }
        EXPECT_EQ(quick, library);
    }
}

TEST(HostileJsonTest, ErrorMessagesQuoteOnlyAShortPrefixOfTheValue) {
    json deep = json::array();
    // Sixty wraps around an empty array make 61 levels, or 122 brackets when dumped: within the
    // reader's depth limit, yet longer than the 60 characters a prefix may have.
    for (int i = 0; i < 60; ++i) deep = json::array({deep});
    const json cases[] = {json(std::string(1 << 20, 'x')), json::array({std::string(1 << 20, 'y'), 1}), deep,
                          json::object({{std::string(5000, 'k'), 1}})};
    for (const json& value : cases) {
        const std::string p = jsonPrefix(value);
        EXPECT_LE(p.size(), 60u) << p;
        EXPECT_EQ(p.substr(p.size() - 3), "...") << p;
    }
    EXPECT_EQ(jsonPrefix(json::array({1, 2, 3})), "[1,2,3]");
    EXPECT_EQ(jsonPrefix(json("short")), "\"short\"");

    // The targets start at 1, a value none of the reads below would produce, so a refused read
    // that still wrote to its field would show.
    float f = 1;
    int i = 1;
    long long ll = 1;
    struct Bad {
        std::function<void()> read;
        const char* error;
    };
    // 1e39 is above the largest float, about 3.4e38. The next two integers are whole doubles just
    // out of reach: 2^32 for int, and 2^63 for long long, whose maximum is 2^63 - 1. The last row
    // checks that a megabyte string is not quoted whole in the message.
    const Bad bad[] = {
        {[&] { FieldCodec<float>::fromJson(json(1e39), f, liveScene()); }, "outside the float range"},
        {[&] { FieldCodec<float>::fromJson(json(-1e300), f, liveScene()); }, "outside the float range"},
        {[&] { FieldCodec<int>::fromJson(json(4294967296.0), i, liveScene()); }, "out of range"},
        {[&] { FieldCodec<long long>::fromJson(json(9223372036854775808.0), ll, liveScene()); }, "out of range"},
        {[&] { FieldCodec<int>::fromJson(json(std::string(1 << 20, 'z')), i, liveScene()); }, "expected an integer"},
    };
    for (const Bad& b : bad) {
        try {
            b.read();
            ADD_FAILURE() << "read " << b.error;
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
            EXPECT_LE(std::string(e.what()).size(), 120u);
        }
    }
    EXPECT_EQ(f, 1.f) << "a refused value leaves the field alone";
    EXPECT_EQ(i, 1);
}

// Points the global assets folder at a temporary one. The prefab cache is global too, so it is
// emptied on both sides of a test: prefabs of the same name must not carry over from one folder to
// another.
class PrefabLimitTest : public ::testing::Test {
public:
    PrefabLimitTest() {
        std::filesystem::create_directories(dir_ / "prefabs");
        Assets::setDir(dir_.path());
        detail::clearPrefabCache();
    }
    // This body runs before dir_ is destroyed, so Assets no longer names the temporary folder by
    // the time that goes.
    ~PrefabLimitTest() override {
        detail::clearPrefabCache();
        Assets::setDir(VANTORRA_ASSETS_DIR);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when this returns. The method is public because the case lambdas call it through a
    // PrefabLimitTest reference, which protected access would not allow.
    void prefab(const std::string& name, const json& doc) {
        std::ofstream(dir_ / ("prefabs/" + name + ".json")) << doc.dump();
    }
    TempDir dir_{"vantorra-prefabs"};
};

TEST_F(PrefabLimitTest, PrefabsThatMultiplyAreRefusedBeforeTheMemoryGoes) {
    struct Case {
        const char* name;
        std::function<void(PrefabLimitTest&)> write;
        const char* error;
    };
    // The two rows trip different limits. "deep" is a chain of 26 prefabs, D0 to D25, and passes
    // the depth limit of 16. "wide" is only two prefabs deep, but 1000 copies of W1, itself a root
    // and 999 leaves, come to 1000000 objects.
    const Case cases[] = {
        // 25 prefabs each holding two copies of the next: 2^25 objects.
        {"deep",
         [](PrefabLimitTest& t) {
             for (int k = 0; k < 25; ++k)
                 t.prefab("D" + std::to_string(k),
                          {{"name", "D"}, {"children", json::array({{{"prefab", "D" + std::to_string(k + 1)}},
                                                                    {{"prefab", "D" + std::to_string(k + 1)}}})}});
             t.prefab("D25", {{"name", "leaf"}});
         },
         "nested more than 16 deep"},
        // Shallow but wide: 1000 copies of a prefab of 1000 objects.
        {"wide",
         [](PrefabLimitTest& t) {
             json leaves = json::array();
             for (int i = 0; i < 999; ++i) leaves.push_back({{"name", "x"}});
             t.prefab("W1", {{"name", "W"}, {"children", leaves}});
             json copies = json::array();
             for (int i = 0; i < 1000; ++i) copies.push_back({{"prefab", "W1"}});
             t.prefab("D0", {{"name", "W"}, {"children", copies}});
         },
         "expands to more than 200000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases call their top prefab D0, so one kept from the first case could stand in for
        // the second's.
        detail::clearPrefabCache();
        c.write(*this);
        const json scene = {{"name", "S"}, {"objects", json::array({{{"prefab", "D0"}}})}};
        try {
            parseScene(scene, "scenes/S.json");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(PrefabLimitTest, ASceneFieldNestedTooDeepIsALoadErrorNotACrash) {
    std::filesystem::create_directories(dir_ / "scenes");
    // Apart from its depth the text is well formed: six levels are already open where the nested
    // arrays begin, and the tail closes them all. The error can therefore only be about nesting.
    std::ofstream(dir_ / "scenes/Deep.json")
        << R"({"name":"Deep","objects":[{"name":"A","components":[{"type":"Transform","fields":{"x":)" << nested(100000)
        << "}}]}]}";
    try {
        parseSceneFile(dir_ / "scenes/Deep.json");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
    }
}

// A folder where a file should be opens as a stream whose end lies at 2^63 - 1:
// it reads as nothing, and a scene by that name is a load error.
TEST_F(PrefabLimitTest, AFolderInPlaceOfAFileCannotBeReadAndIsNoScene) {
    std::filesystem::create_directories(dir_ / "scenes/Folder.json");
    std::ofstream(dir_ / "scenes/Plain.json") << "{}";
    EXPECT_EQ(Assets::readBytes(dir_ / "scenes/Plain.json"), std::optional<std::string>("{}"));
    // The result is nullopt and not an empty string, which keeps an unreadable path apart from an
    // empty file.
    EXPECT_EQ(Assets::readBytes(dir_ / "scenes/Folder.json"), std::nullopt);
    EXPECT_EQ(Assets::readBytes(dir_ / "scenes/Missing.json"), std::nullopt);
    try {
        parseSceneFile(dir_ / "scenes/Folder.json");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
    }
}

TEST(HostileSettingsTest, ASettingsFileNestedTooDeepFallsBackToTheDefaults) {
    TempDir dir;
    std::ofstream(dir / "settings.json") << "{\"a\":" << nested(100000) << "}";
    EXPECT_FALSE(Settings::load(dir / "settings.json"));
    // Nothing of the refused file may remain, not even the key that came before the deep value.
    EXPECT_FALSE(Settings::raw("a").has_value());
    Settings::clear();
}

const Setting<int> hostileCount("test.hostile.count", 7, "a count a settings file may set");
const Setting<float> hostileSpeed("test.hostile.speed", 1.5f, "a speed a settings file may set");

TEST(HostileSettingsTest, ANumberASettingCannotHoldGivesItsDefault) {
    for (const char* value : {"1e300", "-1e300", "4294967296", "2.5", "9223372036854775808", "\"7\""}) {
        SCOPED_TRACE(value);
        // The value is pasted in as raw JSON, so "2.5" gives
        // {"test":{"hostile":{"count":2.5,"speed":2.5}}}, and the quoted 7 arrives as a string.
        // The dots in a setting's name are the levels of the file.
        Settings::loadJson(json::parse(std::string(R"({"test":{"hostile":{"count":)") + value + R"(,"speed":)" + value + "}}}"));
        EXPECT_EQ(hostileCount.get(), 7);
        const std::string v = value;
        // The other three values do fit a float: 2.5, 2^32 and 2^63 are all held exactly, so no
        // default is expected for them.
        if (v == "1e300" || v == "-1e300" || v == "\"7\"") {
            EXPECT_EQ(hostileSpeed.get(), 1.5f);
        }
    }
    // Values in range do come through, which shows that the defaults above were not just the
    // result of names that never matched.
    Settings::loadJson(json::parse(R"({"test":{"hostile":{"count":-12,"speed":-3.5}}})"));
    EXPECT_EQ(hostileCount.get(), -12);
    EXPECT_EQ(hostileSpeed.get(), -3.5f);
    Settings::clear();
}

}  // namespace
}  // namespace vt::test
