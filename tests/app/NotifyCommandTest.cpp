// `vantorra notifications`: the reminders a run left with the notification
// stand-in, read from the data folder by a separate process.

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vt::test {
namespace {

// Checks the notifications command against what an earlier run left in the data folder. A headless
// run stores the reminders, a second process lists them, and the lines are compared with texts
// read from the shipped Start scene, so rewording them there needs no change here, while adding or
// removing one does. The other test covers a folder with no store, which lists nothing and
// succeeds, and one whose store cannot be read, which fails.
std::vector<std::string> notifyLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The reminder texts the shipped first scene sets.
std::vector<std::string> notifyShippedTexts() {
    const auto scene = nlohmann::json::parse(std::ifstream(std::string(VANTORRA_ASSETS_DIR) + "/scenes/Start.json"));
    // Objects without "components" count as having none, and the first Notifynow found supplies
    // the texts.
    for (const auto& object : scene["objects"])
        for (const auto& c : object.value("components", nlohmann::json::array()))
            if (c["type"] == "Notifynow") return c["fields"]["Allnotificaiontexts"].get<std::vector<std::string>>();
    // An empty list makes the count check in the test fail, so a scene without the component does
    // not go unnoticed.
    return {};
}

// Where stderr goes is left to the caller, as one test needs it in a file.
std::string notifyCommand(const TempDir& dir) {
    return std::string(VANTORRA_BINARY) + " notifications --data-dir " + quoted(dir.path());
}

TEST(NotifyCommandTest, ARunsRemindersAreListedSoonestFirstOnePerLine) {
    TempDir dir;
    const auto run = runCommand(std::string(VANTORRA_BINARY) + " --headless --frames 5 --seed 2 --data-dir " +
                                quoted(dir.path()) + " 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0);

    const auto listed = runCommand(notifyCommand(dir) + " 2>/dev/null");
    EXPECT_EQ(listed.exitCode, 0);
    const auto lines = notifyLines(listed.out);
    const auto texts = notifyShippedTexts();
    // Both counts are fatal because the loop uses one index for lines and texts.
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_EQ(lines.size(), 4u) << listed.out;
    std::string previousDue;
    for (size_t i = 0; i < lines.size(); ++i) {
        // id <tab> due time in UTC <tab> message
        const auto tab1 = lines[i].find('\t');
        // A line without tabs is caught too: tab1 is then npos, npos + 1 wraps to 0, and the
        // second search finds nothing either.
        const auto tab2 = lines[i].find('\t', tab1 + 1);
        ASSERT_NE(tab2, std::string::npos) << lines[i];
        const std::string id = lines[i].substr(0, tab1);
        const std::string due = lines[i].substr(tab1 + 1, tab2 - tab1 - 1);
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        // Only the width of the sample date matters, not its value.
        EXPECT_EQ(due.size(), std::string("2024-05-01 12:00:00 UTC").size()) << due;
        EXPECT_TRUE(due.ends_with(" UTC")) << due;
        // Comparing as text gives time order because the date has a fixed width with the largest
        // unit first. The empty start value lets the first line pass, and two equal times fail.
        EXPECT_GT(due, previousDue) << "soonest first";
        previousDue = due;
        EXPECT_EQ(lines[i].substr(tab2 + 1), " " + texts[i]);
    }

    // A second start schedules nothing new: the same list.
    ASSERT_EQ(runCommand(std::string(VANTORRA_BINARY) + " --headless --frames 5 --data-dir " + quoted(dir.path()) +
                         " 2>/dev/null")
                  .exitCode,
              0);
    // Due times are part of this output, so the second start must not have moved them either.
    EXPECT_EQ(runCommand(notifyCommand(dir) + " 2>/dev/null").out, listed.out);
}

TEST(NotifyCommandTest, NoStoreMeansNoRemindersAndAnUnreadableOneIsAnError) {
    TempDir dir;
    const auto none = runCommand(notifyCommand(dir) + " 2>/dev/null");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "notifications.sqlite3")) << "looking creates nothing";

    // These bytes are no SQLite database, so the file exists but cannot be read as a store.
    std::ofstream(dir / "notifications.sqlite3") << std::string(2048, 'x');
    // Kept apart from stdout, which must stay empty even on failure.
    const auto bad = runCommand(notifyCommand(dir) + " 2>" + quoted(dir / "err.txt"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "");
    std::stringstream err;
    err << std::ifstream(dir / "err.txt").rdbuf();
    EXPECT_NE(err.str().find("notifications failed"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace vt::test
