/*
 * Checks which addresses UrlOpener accepts and how it hands them to xdg-open. The first tests look
 * at the return value and at the url.open and url.refused events. The later ones put a small
 * script named xdg-open at the front of PATH and read the file it writes. A hand-off runs in a
 * process of its own, so these tests call waitForHandOffs() before they look at its result.
 */
#include "platform/services/UrlOpener.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServicesTestSupport.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
    std::string url;
    bool accepted;
};

class UrlOpenerTest : public ServicesTest {};

TEST_F(UrlOpenerTest, OnlyWebMailAndStoreAddressesAreOpened) {
    // The scheme is matched without regard to case, and a bare "https:" is not enough. A leading
    // space, a control character or a byte outside ASCII refuses an address whose scheme would
    // otherwise pass.
    const std::vector<UrlCase> cases = {
        {"https://vantorra.example/privacy", true},
        {"http://vantorra.example/", true},
        {"HTTPS://vantorra.example/terms", true},
        {"mailto:support@vantorra.example?subject=Vantorra%203d", true},
        {"market://details?id=com.vantorra.gunner", true},
        {"MaRkEt://search?q=pub:Vantorra", true},
        {"", false},
        {"vantorra.example/privacy", false},
        {"https:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://vantorra.example/", false},
        {" https://vantorra.example/", false},
        {"https://vantorra.example/\nsecond line", false},
        {"https://vantorra.example/\t", false},
        {"https://vantorra.example/\x7f", false},
        {"https://vantorra.example/\xff\xfe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("address: " + c.url);
        // Events pile up over the whole loop, so each case compares with the counts from just
        // before its own call. Exactly one of the two may grow, and by one.
        const auto opened = events("url.open").size();
        const auto refused = events("url.refused").size();

        EXPECT_EQ(UrlOpener::open(c.url), c.accepted);

        EXPECT_EQ(events("url.open").size(), opened + (c.accepted ? 1 : 0));
        EXPECT_EQ(events("url.refused").size(), refused + (c.accepted ? 0 : 1));
        if (c.accepted) {
            EXPECT_EQ(events("url.open").back().data["url"], c.url);
        }
    }
}

TEST_F(UrlOpenerTest, ARefusedAddressIsLoggedWithItsControlCharactersEscaped) {
    EXPECT_FALSE(UrlOpener::open("javascript:x\ny"));

    ASSERT_EQ(events("url.refused").size(), 1u);
    // The newline, byte 0x0a, becomes the four characters \x0a, so the address stays on one line
    // in both the event and the log.
    EXPECT_EQ(events("url.refused")[0].data["url"], "javascript:x\\x0ay");
    EXPECT_EQ(logCount("refused to open the address 'javascript:x\\x0ay'", LogLevel::Warn), 1);
}

// A stand-in xdg-open on PATH that writes its argument count and first
// argument to a file, so a test sees exactly what was handed over.
class HandOffTest : public UrlOpenerTest {
protected:
    HandOffTest() {
        // The process id keeps test processes that run at the same time apart, and the removal
        // clears anything an earlier process with the same id left behind.
        dir_ = fs::temp_directory_path() / ("vt-xdg-open-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        marker_ = dir_ / "handed-over.txt";
        const fs::path script = dir_ / "xdg-open";
        // The script prints $# and $1 on a line each, so one intact argument reads back as "1", a
        // newline, the address and a newline.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << marker_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        // Copied into a string before PATH is changed, because setenv may invalidate the pointer
        // that getenv returned.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~HandOffTest() override {
        // Waits first, since a script still running would write its marker into a directory that
        // is being removed.
        UrlOpener::waitForHandOffs();
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // Gives an empty string when the script never ran, because the marker file then does not
    // exist.
    std::string handedOver() const {
        std::ifstream in(marker_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_, marker_;
    std::string oldPath_;
};

TEST_F(HandOffTest, NothingIsStartedWhileOpenUrlsIsOff) {
    EXPECT_TRUE(UrlOpener::open("https://vantorra.example/privacy"));
    // Without the wait, a script that started late could write its marker after the check below
    // had passed.
    UrlOpener::waitForHandOffs();

    EXPECT_FALSE(fs::exists(marker_));
    ASSERT_EQ(events("url.open").size(), 1u);
    EXPECT_EQ(events("url.open")[0].data["handedOff"], false);
}

TEST_F(HandOffTest, WithOpenUrlsOnTheAddressReachesXdgOpenAsOneArgumentWithoutAShell) {
    Settings::set("open_urls", true);
    // A shell would split this at the space, semicolon and ampersand and run the parts in $() and
    // backticks; the script has to receive it unchanged.
    const std::string url = "https://vantorra.example/a b;touch pwned&x=$(id)`id`";

    EXPECT_TRUE(UrlOpener::open(url));
    UrlOpener::waitForHandOffs();

    EXPECT_EQ(handedOver(), "1\n" + url + "\n");
    EXPECT_EQ(events("url.open")[0].data["handedOff"], true);
}

TEST_F(HandOffTest, AMissingXdgOpenIsAWarningNotAFailure) {
    Settings::set("open_urls", true);
    ::setenv("PATH", (dir_ / "empty").c_str(), 1);

    // PATH now names only a directory that was never created, so no xdg-open can be found. The
    // address itself is still accepted, so the call returns true and only the event and the
    // warning show the failure.
    EXPECT_TRUE(UrlOpener::open("https://vantorra.example/privacy"));

    EXPECT_EQ(events("url.open")[0].data["handedOff"], false);
    EXPECT_EQ(logCount("could not start xdg-open", LogLevel::Warn), 1);
}

}  // namespace
}  // namespace vt::test
