/*
 * Checks that a boolean network_available setting decides the reachability answer, and that a
 * value of another type is logged as an error and passed over.
 */
#include "platform/services/Reachability.h"

#include "ServicesTestSupport.h"

namespace vt::test {
namespace {

class ReachabilityTest : public ServicesTest {};

TEST_F(ReachabilityTest, TheSettingForcesTheAnswerEitherWay) {
    Settings::set("network_available", false);
    EXPECT_FALSE(Reachability::isReachable());
    Settings::set("network_available", true);
    EXPECT_TRUE(Reachability::isReachable());
}

TEST_F(ReachabilityTest, AnOverrideThatIsNotTrueOrFalseIsReportedOnceAndIgnored) {
    Settings::set("network_available", "offline");
    const bool first = Reachability::isReachable();
    const bool second = Reachability::isReachable();

    EXPECT_EQ(first, second) << "both answers come from the interfaces";
    // Two calls have met the bad value by now, but only one error line may exist.
    EXPECT_EQ(logCount("network_available", LogLevel::Error), 1);
}

}  // namespace
}  // namespace vt::test
