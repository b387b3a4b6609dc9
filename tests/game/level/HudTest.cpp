// Player damage through the HUD: health, the bar, the blood splatter's
// bands and fades, and the defeat at zero health.

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Sends hits through the HUD and reads the outcome in three places: the controller's playerHealth,
// the bar's fill and the splatter's alpha. Both components get their fields while their objects
// are off, so that start finds them set.
class HudTest : public GameTest {
protected:
    HudTest() {
        GameObject& holder = make("GameManager");
        holder.setActive(false);
        level_ = &holder.addComponent<GameManager>();
        // The list must not be empty, or the controller logs an error.
        level_->allTargetsList = {5};
        holder.setActive(true);

        GameObject& hudObject = make("Hud");
        bar_ = &make("HealthBar", &hudObject).addComponent<Image>();
        blood_ = &make("Blood", &hudObject).addComponent<Image>();
        hudObject.setActive(false);
        hud_ = &hudObject.addComponent<HUD>();
        hud_->healthBar = bar_;
        hud_->bloodSplatter = blood_;
        hudObject.setActive(true);
        frames(1);  // both start
    }

    GameManager* level_ = nullptr;
    HUD* hud_ = nullptr;
    Image* bar_ = nullptr;
    Image* blood_ = nullptr;
};

TEST_F(HudTest, TheSplatterStartsTransparentAndTheHudPublishesItself) {
    EXPECT_EQ(blood_->renderAlpha(), 0.f);
    EXPECT_EQ(HUD::_instance.get(), hud_);
}

TEST_F(HudTest, AHitLowersHealthFillsTheBarAndFlashesTheBloodByBand) {
    struct Case {
        float health, hit;
        float alpha, fill;
    };
    // The band follows the health left after the hit: 50 to 100 gives 0.1, 20 to just under 50
    // gives 0.3, below 20 or above 100 gives 0.5. So 55 - 5 = 50 is still 0.1, 50 - 1 = 49 is 0.3
    // and 120 - 10 = 110 is 0.5. The fill is health / 100 kept within 0 and 1: 110 gives 1, -2
    // gives 0.
    for (const Case c : {Case{55, 5, 0.1f, 0.5f}, Case{50, 1, 0.3f, 0.49f}, Case{20, 1, 0.5f, 0.19f},
                         Case{100, 0, 0.1f, 1}, Case{105, 5, 0.1f, 1}, Case{120, 10, 0.5f, 1},
                         Case{30, 10, 0.3f, 0.2f}, Case{3, 5, 0.5f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.health << " hit by " << c.hit);
        level_->playerHealth = c.health;
        hud_->HurtPlayer(c.hit);
        EXPECT_FLOAT_EQ(level_->playerHealth, c.health - c.hit);
        EXPECT_NEAR(bar_->fillAmount(), c.fill, 1e-5f);
        advance(0.15);  // the 0.1 s fade-in is over, the fade-out not yet begun
        EXPECT_NEAR(blood_->renderAlpha(), c.alpha, 1e-5f);
        advance(0.8);  // 0.5 s shown, then 0.3 s to transparent
        EXPECT_EQ(blood_->renderAlpha(), 0.f);
        GameManager::isLevelFailed = false;  // each case starts a fresh life
    }
}

// Each hit's fade-out begins 0.5 s after it and lasts 0.3 s. The first hit's therefore runs from
// 0.5 to 0.8 s, while that of the second, landed at 0.3 s, would end only at 1.1 s.
TEST_F(HudTest, TheFirstHitsFadeOutAlsoClearsASecondHitsSplatter) {
    hud_->HurtPlayer(40);  // 60: band 0.1
    advance(0.3);
    hud_->HurtPlayer(20);  // 40: band 0.3
    advance(0.15);
    EXPECT_NEAR(blood_->renderAlpha(), 0.3f, 1e-5f) << "the second splatter is up";
    advance(0.15);  // 0.6 s after the first hit: its fade-out has begun
    EXPECT_LT(blood_->renderAlpha(), 0.3f);
    EXPECT_GT(blood_->renderAlpha(), 0.f);
    advance(0.25);  // 0.85 s after the first hit
    EXPECT_EQ(blood_->renderAlpha(), 0.f) << "cleared before the second hit's own fade-out is over";
    EXPECT_EQ(logCount("lost"), 0);
}

// Health itself is not held at zero: 3 - 5 = -2, and two more hits make -12. The single "lost"
// line shows that later hits do not restart the defeat.
TEST_F(HudTest, ReachingZeroHealthStartsTheDefeatOnceThoughHitsGoOn) {
    level_->playerHealth = 3;
    hud_->HurtPlayer(5);
    EXPECT_FLOAT_EQ(level_->playerHealth, -2);
    EXPECT_TRUE(GameManager::isLevelFailed);
    EXPECT_EQ(bar_->fillAmount(), 0.f);
    advance(1);
    hud_->HurtPlayer(5);
    hud_->HurtPlayer(5);
    EXPECT_FLOAT_EQ(level_->playerHealth, -12);
    EXPECT_EQ(logCount("lost"), 1);
}

TEST_F(HudTest, AHitWithoutALevelControllerIsIgnoredWithAWarning) {
    destroy(level_->gameObject());
    frames(1);
    // The hit below must find no controller, otherwise the test would prove nothing.
    ASSERT_FALSE(GameManager::_instance);
    hud_->HurtPlayer(10);
    advance(0.15);
    EXPECT_EQ(blood_->renderAlpha(), 0.f);
    EXPECT_FALSE(hud_->isInvoking("DisableBlood"));
    EXPECT_EQ(logCount("no level controller"), 1);
}

// The images are taken away after start, so only the hit and its later fade-out meet the null
// fields. 4 - 4 = 0 also shows that exactly zero is already a defeat.
TEST_F(HudTest, WithoutItsImagesAHitStillCountsAndCanEndTheLevel) {
    hud_->healthBar = nullptr;
    hud_->bloodSplatter = nullptr;
    level_->playerHealth = 4;
    hud_->HurtPlayer(4);
    EXPECT_FLOAT_EQ(level_->playerHealth, 0);
    EXPECT_TRUE(GameManager::isLevelFailed);
    advance(1);  // the fade-out finds no splatter either
    EXPECT_EQ(logCount("lost"), 1);
}

}  // namespace
}  // namespace vt::test
