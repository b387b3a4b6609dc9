// The energy display on the EnergyBar prefab: the first-time grant, the cap
// at 10, the bar; its "+" opening the page's refill pop-up; and the gun
// shop's countdown child refilling energy by time.

#include "EnergyTestSupport.h"

namespace vt::test {
namespace {

using namespace std::chrono_literals;

// Builds the energy bar and the refill pop-up from their prefabs, lets time pass, and compares the
// stored energy with what the page shows. Energy is shared through the preference keys, so a test
// sets them before page(), which already runs a frame. Setting energyAssignKey to 1 marks the
// first-time grant as made; without it the display would put 10 over the count a test has chosen.
class EnergyDisplayTest : public EnergyTest {};

TEST_F(EnergyDisplayTest, EnergyFirstDisplayStoresTenAndShowsAFullBar) {
    const EnergyPage p = page(0);
    advance(0.05);
    EXPECT_FALSE(keys::NoOfEnergies.exists()) << "the display refreshes 0.1 s after it starts";
    advance(0.1);
    EXPECT_EQ(keys::NoOfEnergies.get(), 10);
    EXPECT_EQ(keys::energyAssignKey.get(), 1);
    EXPECT_EQ(p.shownCount(), "10/10");
    EXPECT_FLOAT_EQ(p.fill(), 1.f);

    // The grant is made once: energy spent afterwards is not given back.
    keys::NoOfEnergies.set(4);
    // The store closes and reopens over the same file, so the 4 and the grant mark are read back
    // from disk. The first page goes with its engine, hence the second one below.
    restartGame();
    const EnergyPage again = page(0);
    advance(0.2);
    EXPECT_EQ(keys::NoOfEnergies.get(), 4);
    EXPECT_EQ(again.shownCount(), "4/10");
}

TEST_F(EnergyDisplayTest, EnergyAboveNineIsShownAndStoredAsTen) {
    struct Row {
        int stored;
        int kept;
        const char* shown;
        float fill;
    };
    keys::energyAssignKey.set(1);
    const EnergyPage p = page(0);
    advance(0.2);
    for (const Row r : {Row{14, 10, "10/10", 1.f}, Row{10, 10, "10/10", 1.f}, Row{9, 9, "9/10", 0.9f},
                        Row{3, 3, "3/10", 0.3f}, Row{0, 0, "0/10", 0.f}}) {
        SCOPED_TRACE(r.stored);
        keys::NoOfEnergies.set(r.stored);
        // Called directly, so the rows need no wait for the delayed refresh. 14 is cut to 10 in
        // the store as well as on screen, while 9 stays and fills 9/10 of the bar.
        p.display().AssignHealth();
        EXPECT_EQ(keys::NoOfEnergies.get(), r.kept);
        EXPECT_EQ(p.shownCount(), r.shown);
        EXPECT_FLOAT_EQ(p.fill(), r.fill);
    }
}

TEST_F(EnergyDisplayTest, EnergyDisplayWithoutAMaximumKeepsItsBarEmpty) {
    keys::energyAssignKey.set(1);
    keys::NoOfEnergies.set(6);
    const EnergyPage p = page(0);
    // Set after the page's first frame but before the refresh at 0.1 s, which then meets 6 out of
    // 0: the bar must stay at 0 and the count must not be cut.
    p.display().maxEnergy = 0;
    advance(0.2);
    EXPECT_EQ(p.shownCount(), "6/0");
    EXPECT_FLOAT_EQ(p.fill(), 0.f);
    EXPECT_EQ(logCount("maxEnergy is 0"), 1);
}

TEST_F(EnergyDisplayTest, EnergyPlusOpensThePopUpWithTheContentForTheCount) {
    keys::energyAssignKey.set(1);
    keys::NoOfEnergies.set(4);
    const EnergyPage p = page(1500);
    EXPECT_EQ(RefillEnergyPopUp::_instance.get(), &p.refill());
    EXPECT_FALSE(p.popUp->activeSelf()) << "closed when its page starts";
    EXPECT_FALSE(RefillEnergyPopUp::refillPopUpIsShowing);

    tap(p.inBar("PlusButton"));
    ASSERT_TRUE(p.popUp->activeSelf());
    EXPECT_TRUE(RefillEnergyPopUp::refillPopUpIsShowing);
    EXPECT_TRUE(p.inPopUp("Panel/BuyContent").activeSelf());
    EXPECT_FALSE(p.inPopUp("Panel/FullContent").activeSelf());

    tap(p.inPopUp("Panel/CloseButton"));
    EXPECT_FALSE(p.popUp->activeSelf());
    EXPECT_FALSE(RefillEnergyPopUp::refillPopUpIsShowing);

    keys::NoOfEnergies.set(10);
    tap(p.inBar("PlusButton"));
    EXPECT_FALSE(p.inPopUp("Panel/BuyContent").activeSelf());
    EXPECT_TRUE(p.inPopUp("Panel/FullContent").activeSelf());
    EXPECT_EQ(p.inPopUp("Panel/FullContent/Message").getComponent<Text>()->text, "Energy is full!");
}

TEST_F(EnergyDisplayTest, EnergyPopUpLeftOpenIsNotShowingOnTheNextPage) {
    const EnergyPage p = page(0);
    p.refill().ShowPopUp();
    ASSERT_TRUE(RefillEnergyPopUp::refillPopUpIsShowing);
    // The flag is static and outlives the pop-up, so destroying an open one has to clear it, with
    // no close button pressed.
    destroy(*p.popUp);
    frames(1);
    EXPECT_FALSE(RefillEnergyPopUp::refillPopUpIsShowing);
}

TEST_F(EnergyDisplayTest, EnergyGunShopCountdownRefillsByTime) {
    keys::energyAssignKey.set(1);
    keys::NoOfEnergies.set(3);
    // 65 minutes overdue holds two whole half hours, so the grant is 2 + 2 = 4 and energy goes
    // from 3 to 7. The next moment is then 30 minutes from now, not from the old one.
    dueIn("CurrentLive", -65min);
    const EnergyPage p = page(0);
    GameObject& countdown = p.inBar("Countdown");
    EXPECT_FALSE(countdown.activeSelf()) << "only the gun shop switches it on";
    advance(2);
    EXPECT_EQ(keys::NoOfEnergies.get(), 3);

    countdown.setActive(true);
    frames(1);
    EXPECT_EQ(keys::NoOfEnergies.get(), 3 + 4) << "2, and one for each of the two whole half hours overdue";
    EXPECT_EQ(countdown.getComponent<Text>()->text, "+2 in 00:00");
    EXPECT_NEAR(secondsUntil("CurrentLive"), 30 * 60, 2);
    EXPECT_EQ(p.shownCount(), "3/10") << "a countdown grant does not refresh the display";

    advance(1.05);
    const std::string label = countdown.getComponent<Text>()->text;
    EXPECT_TRUE(label == "+2 in 29:59" || label == "+2 in 29:58") << label;
    EXPECT_EQ(keys::NoOfEnergies.get(), 7);
}

}  // namespace
}  // namespace vt::test
