/*
 * Checks adding to and taking from a stored balance against tables of amounts. Each row writes its
 * own starting balance, so rows do not depend on one another, then compares both the returned flag
 * and the balance left behind.
 */
#include "game/progress/Wallet.h"

#include <limits>

#include "support/GameTest.h"

namespace vt::test {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

class WalletTest : public GameTest {};

TEST_F(WalletTest, CreditsAddAndSaturateAtTheLargestBalance) {
    struct Case {
        int held, amount, expected;
        bool accepted;
    };
    // At kMax - 10, adding 10 lands exactly on the limit, while 11 would overflow by one: the
    // balance stops at kMax and the credit still counts as accepted.
    const Case cases[] = {
        {0, 500, 500, true},
        {kMax - 10, 10, kMax, true},
        {kMax - 10, 11, kMax, true},
        {kMax, kMax, kMax, true},
        {1000, 0, 1000, true},
        {1000, -1, 1000, false},
        {1000, std::numeric_limits<int>::min(), 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " + " << c.amount);
        keys::totalMoney.set(c.held);
        EXPECT_EQ(wallet::credit(keys::totalMoney, c.amount), c.accepted);
        EXPECT_EQ(keys::totalMoney.get(), c.expected);
    }
    // One line for each negative amount, -1 and the smallest int.
    EXPECT_EQ(logCount("refused a credit"), 2);
}

TEST_F(WalletTest, ASpendTakesOnlyWhatIsThereAndNeverANegativePrice) {
    struct Case {
        int held, price, expected;
        bool taken;
    };
    const Case cases[] = {
        {1500, 1000, 500, true},
        {1000, 1000, 0, true},
        {999, 1000, 999, false},
        {0, 0, 0, true},
        {100, -50, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " - " << c.price);
        keys::totalMoney.set(c.held);
        EXPECT_EQ(wallet::spend(keys::totalMoney, c.price), c.taken);
        EXPECT_EQ(keys::totalMoney.get(), c.expected);
    }
    // Only the price of -50 is logged; being one coin short, 999 against 1000, is refused without
    // this message.
    EXPECT_EQ(logCount("refused a price"), 1);
}

}  // namespace
}  // namespace vt::test
