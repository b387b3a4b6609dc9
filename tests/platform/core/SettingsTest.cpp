/*
 * Checks that settings take their values from a loaded JSON file and fall back to declared
 * defaults when a key is missing or unusable. The Setting objects below name a key and a default,
 * and reading one consults the process-wide Settings store. Tests write a small file to the
 * temporary directory, load it and read through those objects. The store outlives a test, so each
 * one loads its own file before it relies on any value.
 */
#include <fstream>

#include "CoreTestSupport.h"

namespace vt::test {
namespace {

// Const although its value can change: get() looks up the current value, so a load or a set shows
// at once.
const Setting<bool> openUrls("test.open_urls", false, "hand addresses to the desktop");
const Setting<std::string> baseUrl("test.remote.base_url", "https://example.invalid/cfg/", "remote documents");
const Setting<int> latency("test.ads.latency_ms", 250, "simulated ad latency");

// Replaces any file of that name. The temporary stream closes at the end of its statement, so the
// text is on disk before the path is returned.
std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    const auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream(p) << text;
    return p;
}

TEST(SettingsTest, ValuesComeFromTheFileWithDefaultsForTheRest) {
    // One key is written flat with dots and the other as nested objects; both spellings must be
    // found.
    const auto f = writeFile("vt-settings-ok.json",
                             R"({"test.open_urls": true, "test": {"remote": {"base_url": "http://127.0.0.1:9/"}}})");
    ASSERT_TRUE(Settings::load(f));
    EXPECT_TRUE(openUrls.get());
    EXPECT_EQ(baseUrl.get(), "http://127.0.0.1:9/") << "dotted keys reach into nested objects";
    EXPECT_EQ(latency.get(), 250);
    Settings::set("test.ads.latency_ms", 10);
    EXPECT_EQ(latency.get(), 10);
    Settings::clear();
}

// What the player changes on the settings page goes back into the file the
// settings came from, leaving the rest of it as it was; a file that does not
// parse is never overwritten.
TEST(SettingsTest, PersistWritesOneKeyIntoTheLoadedFileAndLeavesABrokenFileAlone) {
    const auto f = writeFile("vt-settings-persist.json", R"({"test": {"remote": {"base_url": "http://a/"}}, "other": 1})");
    ASSERT_TRUE(Settings::load(f));
    EXPECT_TRUE(Settings::persist("test.ads.latency_ms", 40));
    EXPECT_EQ(latency.get(), 40);
    // Loading again replaces what was in memory, so the 40 read next must come from the file.
    ASSERT_TRUE(Settings::load(f));
    EXPECT_EQ(latency.get(), 40) << "it lasts into the next run";
    EXPECT_EQ(baseUrl.get(), "http://a/");
    EXPECT_EQ(Settings::raw("other"), nlohmann::json(1));

    const std::string broken = "{\"other\": ";
    std::ofstream(f) << broken;
    ASSERT_FALSE(Settings::load(f));
    // False means that nothing was written, yet the value still counts in memory.
    EXPECT_FALSE(Settings::persist("test.ads.latency_ms", 50));
    EXPECT_EQ(latency.get(), 50) << "kept for this run";
    std::ifstream in(f);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken) << "the broken file is left for the player to see";

    const auto fresh = std::filesystem::temp_directory_path() / "vt-settings-fresh.json";
    // A file left from an earlier run would hide the case of a missing one.
    std::filesystem::remove(fresh);
    Settings::load(fresh);
    EXPECT_TRUE(Settings::persist("test.open_urls", true)) << "a missing file is made";
    ASSERT_TRUE(Settings::load(fresh));
    EXPECT_TRUE(openUrls.get());
    Settings::clear();
    EXPECT_FALSE(Settings::persist("test.open_urls", false)) << "nothing loaded, nowhere to write";
    std::filesystem::remove(fresh);
    std::filesystem::remove(f);
}

TEST(SettingsTest, BadFilesAndBadValuesFallBackToTheDefaults) {
    const uint64_t mark = Log::lastSeq();
    // Keeps the expected errors off the console; the log lines are still recorded and counted
    // below.
    Log::setStderrEnabled(false);
    EXPECT_FALSE(Settings::load(writeFile("vt-settings-bad.json", "{not json")));
    EXPECT_FALSE(openUrls.get());
    EXPECT_EQ(logLinesWith("not valid JSON", mark).size(), 1u);

    ASSERT_TRUE(Settings::load(writeFile("vt-settings-type.json", R"({"test": {"ads": {"latency_ms": "soon"}}})")));
    EXPECT_EQ(latency.get(), 250);
    // Read a second time on purpose, so that the check for a single report means something.
    EXPECT_EQ(latency.get(), 250);
    EXPECT_EQ(logLinesWith("test.ads.latency_ms", mark).size(), 1u) << "reported once, without the value";
    EXPECT_TRUE(logLinesWith("soon", mark).empty());

    // Unlike a file that does not parse, a missing one counts as a successful load.
    EXPECT_TRUE(Settings::load("/nonexistent/settings.json"));
    EXPECT_EQ(baseUrl.get(), "https://example.invalid/cfg/");
    Log::setStderrEnabled(true);
    bool declared = false;
    for (const auto& s : Settings::declared()) declared |= s.key == "test.ads.latency_ms" && s.defaultValue == 250;
    EXPECT_TRUE(declared);
}

}  // namespace
}  // namespace vt::test
