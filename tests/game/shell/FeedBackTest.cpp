/*
 * Checks that feedback::open() opens one mailto: URL made of the support_email setting and an
 * escaped subject and body, and opens nothing when that recipient is not a plain address. The
 * tests steer it through Settings and read the outcome from the recorded url.open events and the
 * log, both of which keep growing while a test runs.
 */
#include "game/shell/FeedBack.h"

#include <string>
#include <vector>

#include "platform/core/Settings.h"
#include "support/EngineFixture.h"

namespace vt::test {
namespace {

class FeedBackTest : public EngineFixture {
protected:
    // The support_email set by a test must not stay behind, or the default address could not be
    // checked.
    ~FeedBackTest() override { Settings::clear(); }
};

constexpr const char* kFeedBackQuery = "?subject=Vantorra%203d&body=Vantorra%203D%20Feedbck";

TEST_F(FeedBackTest, FeedBackOpensTheMailToTheSupportAddressWithEscapedSubjectAndBody) {
    ASSERT_TRUE(feedback::open()) << "the default address";
    ASSERT_EQ(events("url.open").size(), 1u);
    EXPECT_EQ(events("url.open")[0].data["url"], std::string("mailto:support@vantorra.example") + kFeedBackQuery);

    // Dots, plus and hyphens belong to a plain address and must come through unescaped.
    Settings::set("support_email", "help.desk+games@studio-7.example");
    ASSERT_TRUE(feedback::open());
    ASSERT_EQ(events("url.open").size(), 2u);
    EXPECT_EQ(events("url.open")[1].data["url"], std::string("mailto:help.desk+games@studio-7.example") + kFeedBackQuery);
}

// A recipient that is not a plain address would add recipients or replace
// the subject and body of the mail: nothing opens, and the log says why.
TEST_F(FeedBackTest, FeedBackRefusesARecipientThatIsNotAPlainAddress) {
    const struct {
        std::string recipient;
        std::string why;
    } cases[] = {
        {"", "is empty"},
        {"support", "has 0 '@' instead of one"},
        {"support@vantorra@example", "has 2 '@' instead of one"},
        {"@vantorra.example", "nothing on one side"},
        {"support@", "nothing on one side"},
        {"support@vantorra.example?cc=someone@else.example", "has a '?'"},
        {"support@vantorra.example&body=Send%20money", "has a '&'"},
        {"support@vantorra.example#top", "has a '#'"},
        {"support%40vantorra.example", "has a '%'"},
        {"support @vantorra.example", "has a space"},
        {"support@vantorra.example\nBcc: someone@else.example", "has a control character"},
        {"support@vantorra.example\t", "has a control character"},
        {std::string("support@vantorra.example\x7f"), "has a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("recipient: " + c.recipient);
        Settings::set("support_email", c.recipient);
        // Several cases share a reason, so the counts are compared with those from before the
        // call.
        const int refusals = logCount("feedback mail not opened");
        const int whys = logCount(c.why);

        EXPECT_FALSE(feedback::open());
        // The counts below cover this direct call too, so between them the two calls may log the
        // reason just once.
        EXPECT_FALSE(feedback::mailAddress(c.recipient).has_value());

        EXPECT_TRUE(events("url.open").empty());
        EXPECT_EQ(logCount("feedback mail not opened"), refusals + 1);
        EXPECT_EQ(logCount(c.why), whys + 1);
    }
    EXPECT_EQ(logCount("Bcc: someone\n"), 0) << "a control character is not written to the log as it is";
}

}  // namespace
}  // namespace vt::test
