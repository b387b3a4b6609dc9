/*
 * Checks that one call to show() reaches three places: the event log, the text log and a short
 * list of recent toasts. That list is static and bounded, so the fixture empties it before each
 * test.
 */
#include "platform/services/Toast.h"

#include "ServicesTestSupport.h"
#include "platform/core/Registry.h"

namespace vt::test {
namespace {

class ToastTest : public ServicesTest {
protected:
    ToastTest() { Toast::clear(); }
};

TEST_F(ToastTest, AToastIsLoggedRecordedAndKeptForTheOverlay) {
    Toast::show("Video not ready to display");

    const auto shown = events("toast");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].data, nlohmann::json({{"text", "Video not ready to display"}}));
    EXPECT_EQ(logCount("Video not ready to display", LogLevel::Info), 1);
    EXPECT_EQ(Toast::recent(), std::vector<std::string>{"Video not ready to display"});
}

TEST_F(ToastTest, OnlyTheNewestFewAreKeptOldestFirst) {
    // Shows t0 up to t(kKeep + 1), two more than fit. The two oldest, t0 and t1, drop out, so the
    // list starts at t2.
    for (size_t i = 0; i < Toast::kKeep + 2; ++i) Toast::show("t" + std::to_string(i));

    const auto kept = Toast::recent();
    ASSERT_EQ(kept.size(), Toast::kKeep);
    EXPECT_EQ(kept.front(), "t2");
    EXPECT_EQ(kept.back(), "t" + std::to_string(Toast::kKeep + 1));
    EXPECT_EQ(events("toast").size(), Toast::kKeep + 2) << "every toast reaches the event log";
}

TEST_F(ToastTest, ACleanStateStartsWithoutOldToasts) {
    Toast::show("from an earlier session");
    Registry::resetStatics();
    EXPECT_TRUE(Toast::recent().empty());
}

}  // namespace
}  // namespace vt::test
