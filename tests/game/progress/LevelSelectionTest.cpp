// The level selection page as the game ships it: which buttons open, the
// stars on them, a press on an open or a locked level, the tutorial reward
// pop-up, and what happens when the page is gone before its delayed calls.

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/AssignStars.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/LoadCurrentLevel.h"
#include "game/progress/pages/TutorialCompleteClaim.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/MainMenu.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Levels count from 1, so loops over the buttons run from 1 to 20 inclusive.
constexpr int kLevelButtons = 20;

// The lookups go by path at each call and keep nothing, so they need an open page and still find
// the right objects after the page has been loaded a second time.
class LevelSelectionPageTest : public GameTest {
protected:
    // Opens the shipped page over what the store holds now.
    void openPage() {
        // A fatal assertion here ends only openPage, not the test that called it, so after a
        // failed load the test still runs on into its own checks.
        ASSERT_TRUE(engine_->loadSceneNow("LevelSelection"));
        frames(1);
    }
    static std::string buttonPath(int level) { return "PageCanvas/Content/Grid/Level" + std::to_string(level); }
    static GameObject& part(int level, const std::string& child) {
        GameObject* g = detail::findLive(buttonPath(level) + "/" + child, false);
        EXPECT_NE(g, nullptr) << buttonPath(level) << "/" << child;
        return *g;
    }
    static GameObject& face(int level) { return part(level, "Face"); }
    // Open as the player sees it and as a press reaches it.
    static bool looksOpen(int level) {
        // Both signs must agree: a button whose overlay is gone but whose frame is still hidden
        // counts as locked.
        return !part(level, "Face/LockOverlay").activeSelf() && part(level, "OpenFrame").activeSelf();
    }
    // Kept apart from looksOpen, so a button that looks open but ignores presses, or the reverse,
    // fails on its own line.
    static bool takesPresses(int level) { return face(level).getComponent<Image>()->raycastTarget; }
    static int starsShown(int level) {
        int n = 0;
        // Counts lit stars in whichever slots they are, so it checks the number and not the order:
        // slots 1 and 3 alone would also give 2.
        for (int i = 1; i <= 3; ++i) n += part(level, "Face/Stars/Slot" + std::to_string(i) + "/Star").activeSelf() ? 1 : 0;
        return n;
    }
    // Whether a load of `scene` was asked for: it opened, or (while the scene
    // is not in this build) the engine said it has no such scene.
    bool sceneRequested(const std::string& scene) const {
        // A false answer is the strict one: the scene is not active and no failed load of it was
        // logged.
        return SceneManager::activeSceneName() == scene || logCount("cannot load scene '" + scene + "'") > 0;
    }
    GameObject& claimPopUp() {
        GameObject* g = detail::findLive("PageCanvas/ClaimPopUp", false);
        EXPECT_NE(g, nullptr);
        return *g;
    }
};

TEST_F(LevelSelectionPageTest, LevelSelectionOpensExactlyTheLevelsUpToTheUnlockedOne) {
    // The page opens at least one level and at most twenty, so -3 gives 1 and 21 gives 20. Only
    // the 0 is written back, as 1; the other values stay in the store as they were, the damaged
    // one included.
    struct Case {
        int stored;
        int open;         // levels 1..open are open
        int storedAfter;  // what the page leaves in the store
    };
    // 0 is a first visit; 21 follows the win of the last level; -3 is a damaged value.
    for (const Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{5, 5, 5}, Case{20, 20, 20}, Case{21, 20, 21},
                         Case{-3, 1, -3}}) {
        SCOPED_TRACE(c.stored);
        restart();
        // Stored before the page opens, because the case is about what the page makes of the value
        // it finds. For 5, buttons 1 to 5 must be open and 6 to 20 locked.
        keys::unlockLevels.set(c.stored);
        openPage();
        EXPECT_EQ(keys::unlockLevels.get(), c.storedAfter);
        for (int level = 1; level <= kLevelButtons; ++level) {
            SCOPED_TRACE(level);
            const bool open = level <= c.open;
            EXPECT_EQ(looksOpen(level), open);
            EXPECT_EQ(takesPresses(level), open);
        }
    }
}

TEST_F(LevelSelectionPageTest, LevelSelectionShowsTheStoredStarsOfEachLevel) {
    // Levels 1 to 7 take the listed values, and the eighth open level is kept for the late write
    // at the end.
    keys::unlockLevels.set(8);
    // Entry i belongs to level i + 1, so level 5 holds 7. A count outside 0 to 3 shows no stars
    // and is not cut down to three: 7, -1 and 4 all show 0.
    const std::vector<std::pair<int, int>> storedAndShown = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}, {-1, 0}, {4, 0}};
    for (size_t i = 0; i < storedAndShown.size(); ++i)
        keys::levelStars(static_cast<int>(i) + 1).set(storedAndShown[i].first);
    openPage();
    for (size_t i = 0; i < storedAndShown.size(); ++i) {
        SCOPED_TRACE(storedAndShown[i].first);
        EXPECT_EQ(starsShown(static_cast<int>(i) + 1), storedAndShown[i].second);
    }
    EXPECT_EQ(starsShown(12), 0) << "a level never played";
    // This is level 8: open, and without a star value when the page was shown.
    const int first = static_cast<int>(storedAndShown.size()) + 1;
    keys::levelStars(first).set(3);  // stars are read when the button is shown, not later
    frames(2);
    EXPECT_EQ(starsShown(first), 0);
}

TEST_F(LevelSelectionPageTest, LevelSelectionStartReportsThePageAndShowsTheBalance) {
    // Made before the page opens so that there is a manager to take the page's report, which is
    // then read back from the event log.
    make("AdManager").addComponent<AdManager>();
    keys::totalMoney.set(4321);
    keys::rewardClaimed.set(1);
    // A different name is put in first, so the check below proves that the page wrote its own.
    MainMenu::currentSceneLoaded = "Menu";
    openPage();
    const auto reported = events("ads.runActions");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].data["page"], 1);
    EXPECT_EQ(reported[0].data["level"], 0);
    EXPECT_EQ(reported[0].data["score"], 0);
    EXPECT_EQ(MainMenu::currentSceneLoaded, "LevelSelection");
    ASSERT_TRUE(LevelSelection::_instance);
    EXPECT_EQ(LevelSelection::_instance->totalCoinsTxt->text, "4321");
}

TEST_F(LevelSelectionPageTest, LevelSelectionPressOnLevelThreeSelectsItAndOpensTheGunShopAfterThreeTenths) {
    keys::unlockLevels.set(5);
    keys::rewardClaimed.set(1);  // no pop-up over the buttons
    // Set to the opposite of what the press must leave, so the check after the tap proves a
    // change.
    ButtonCanvasEvents::_isLS = true;
    openPage();
    advance(0.6);  // the cover has faded in
    tap(face(3));
    EXPECT_EQ(LevelSelection::selectedLevel, 3);
    EXPECT_FALSE(ButtonCanvasEvents::_isLS) << "the store's back button now leads to the gun shop";
    GameObject* cover = detail::findLive("BgFadeObj/Cover", false);
    ASSERT_NE(cover, nullptr);
    // The two steps bracket the delay: 0.2 s after the tap nothing is loaded, and at 0.35 s the
    // load has been asked for.
    advance(0.2);
    EXPECT_GT(cover->getComponent<Image>()->alpha(), 0.3f) << "the cover fades out first";
    EXPECT_FALSE(sceneRequested("GunSelection")) << "not before 0.3 s";
    advance(0.15);
    EXPECT_TRUE(sceneRequested("GunSelection"));
}

TEST_F(LevelSelectionPageTest, LevelSelectionLockedButtonDoesNothing) {
    keys::unlockLevels.set(2);
    keys::rewardClaimed.set(1);
    // A value none of the presses below would write (they are on 3, 5 and 2), so any selection
    // that slips through is visible.
    LevelSelection::selectedLevel = 7;
    ButtonCanvasEvents::_isLS = true;
    openPage();
    advance(0.6);
    GameObject* cover = detail::findLive("BgFadeObj/Cover", false);
    ASSERT_NE(cover, nullptr);

    tap(face(3));  // as the player presses it: the image takes no presses
    face(5).getComponent<LoadCurrentLevel>()->LoadLevel();  // and the operation itself refuses
    // Well past the 0.3 s delay, so a load that a locked button had started would have come by
    // now.
    advance(1);
    EXPECT_EQ(LevelSelection::selectedLevel, 7);
    EXPECT_TRUE(ButtonCanvasEvents::_isLS);
    EXPECT_FLOAT_EQ(cover->getComponent<Image>()->alpha(), 0.f);
    EXPECT_FALSE(sceneRequested("GunSelection"));
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSelection");

    // Shows that taps do land in this set-up, so the silence above comes from the lock.
    tap(face(2));  // the same press on an open level goes through
    EXPECT_EQ(LevelSelection::selectedLevel, 2);
}

TEST_F(LevelSelectionPageTest, LevelSelectionDamagedUnlockValueStillLetsLevelOneBePlayed) {
    keys::unlockLevels.set(-3);
    keys::rewardClaimed.set(1);
    openPage();
    tap(face(1));
    EXPECT_EQ(LevelSelection::selectedLevel, 1);
    // The direct call goes round the image's press check. Level 2 is locked under the damaged
    // value, so the 1 written by the tap must stay.
    face(2).getComponent<LoadCurrentLevel>()->LoadLevel();
    EXPECT_EQ(LevelSelection::selectedLevel, 1);
}

TEST_F(LevelSelectionPageTest, LevelSelectionClaimPopUpSlidesInUntilTheRewardIsClaimed) {
    // rewardClaimed is left unset here, unlike in the press tests, so the pop-up comes in by
    // itself. The reward is 500: 100 becomes 600.
    keys::totalMoney.set(100);
    openPage();
    GameObject& popUp = claimPopUp();
    // Read before the slide has had time to move it; the later heights, and the one on the second
    // visit, are compared with this.
    const float restingY = popUp.transform().localPosition().y;
    EXPECT_GT(restingY, 700.f) << "it rests off screen above";
    // The flag is up from the start of the slide, while the pop-up is still off screen, and not
    // only on arrival.
    EXPECT_TRUE(TutorialCompleteClaim::claimPopUpIshowing);
    // Half a second in, the pop-up is between its resting place and 0; by 1.1 s it has arrived.
    advance(0.5);
    EXPECT_LT(popUp.transform().localPosition().y, restingY);
    EXPECT_GT(popUp.transform().localPosition().y, 0.f);
    advance(0.6);
    EXPECT_NEAR(popUp.transform().localPosition().y, 0.f, 0.01f);

    GameObject* claim = detail::findLive("PageCanvas/ClaimPopUp/ClaimButton/Face", false);
    ASSERT_NE(claim, nullptr);
    tap(*claim);
    EXPECT_EQ(keys::totalMoney.get(), 600);
    EXPECT_EQ(LevelSelection::_instance->totalCoinsTxt->text, "600");
    EXPECT_FALSE(popUp.activeSelf());
    EXPECT_FALSE(TutorialCompleteClaim::claimPopUpIshowing);

    // The next visit leaves it where it rests.
    openPage();
    // Longer than the 1.1 s in which the first slide arrived, so a pop-up that wrongly came in
    // again would be at 0. It is looked up anew because the page was reloaded.
    advance(1.5);
    EXPECT_NEAR(claimPopUp().transform().localPosition().y, restingY, 0.01f);
    EXPECT_FALSE(TutorialCompleteClaim::claimPopUpIshowing);
    EXPECT_EQ(keys::totalMoney.get(), 600);
}

TEST_F(LevelSelectionPageTest, LevelSelectionDelayedLoadIsDroppedWhenThePageIsGoneFirst) {
    keys::unlockLevels.set(5);
    keys::rewardClaimed.set(1);
    openPage();
    tap(face(3));
    ASSERT_EQ(LevelSelection::selectedLevel, 3);
    // The tap has already written selectedLevel; what must vanish with the page is the load still
    // waiting.
    SceneManager::loadScene("Menu");  // another page opens before the 0.3 s are over
    advance(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_FALSE(sceneRequested("GunSelection"));

    // The instance reference must read as empty once its page is gone. CheckLocks is static and
    // can still be called then, so it has to log and return without touching a page.
    EXPECT_FALSE(LevelSelection::_instance);
    LevelSelection::CheckLocks();  // reaches for the page that is gone
    EXPECT_EQ(logCount("CheckLocks without an open page"), 1);
}

TEST_F(LevelSelectionPageTest, LevelSelectionEnergyPlusOpensThePagesRefillPopUpWhichPaysFromThePageBalance) {
    keys::rewardClaimed.set(1);
    keys::energyAssignKey.set(1);
    keys::NoOfEnergies.set(3);
    keys::totalMoney.set(1500);
    openPage();
    advance(0.6);
    ASSERT_TRUE(LevelSelection::_instance->refillPopUp);
    GameObject& popUp = *LevelSelection::_instance->refillPopUp;
    EXPECT_FALSE(popUp.activeSelf()) << "closed when the page starts";

    GameObject* plus = detail::findLive("PageCanvas/TopBar/EnergyBar/PlusButton", false);
    ASSERT_NE(plus, nullptr);
    tap(*plus);
    EXPECT_TRUE(popUp.activeSelf());
    GameObject* cash = detail::findLive("RefillEnergyPopUp/Panel/BuyContent/CashButton", false);
    ASSERT_NE(cash, nullptr);
    tap(*cash);
    // The refill costs 1000: 1500 leaves 500, both in the store and in the page's coin text.
    EXPECT_EQ(keys::totalMoney.get(), 500);
    EXPECT_EQ(LevelSelection::_instance->totalCoinsTxt->text, "500");
    EXPECT_FALSE(popUp.activeSelf());
}

// A page whose lists were set up shorter than the levels it opens.
TEST_F(LevelSelectionPageTest, LevelSelectionShortListsSkipTheMissingStepsWithALogLine) {
    keys::unlockLevels.set(3);
    keys::rewardClaimed.set(1);
    GameObject& root = make("Selection");
    // Built inactive so that the page does not start with empty lists; switching the root on at
    // the end lets it start on the finished ones.
    root.setActive(false);
    auto& page = root.addComponent<LevelSelection>();
    std::vector<Image*> images;
    for (int i = 1; i <= 3; ++i) {
        Image& image = make("Level" + std::to_string(i), &root).addComponent<Image>();
        // Starts closed to presses, so a true value afterwards can only come from the page opening
        // the level.
        image.raycastTarget = false;
        images.push_back(&image);
        page.levels.push_back(&image);
    }
    GameObject& lock1 = make("Lock1", &root);
    GameObject& lock2 = make("Lock2", &root);
    GameObject& frame1 = make("Frame1", &root);
    frame1.setActive(false);
    // Three levels, two locks and one frame: level 2 lacks a frame, and level 3 lacks both.
    page.levelsL = {&lock1, &lock2};
    page._gBtnSel = {&frame1};
    root.setActive(true);
    frames(1);

    // A missing part skips only its own step: level 3 has no lock or frame, yet its image must
    // still take presses.
    for (Image* image : images) EXPECT_TRUE(image->raycastTarget);
    EXPECT_FALSE(lock1.activeSelf());
    EXPECT_FALSE(lock2.activeSelf());
    EXPECT_TRUE(frame1.activeSelf());
    EXPECT_EQ(logCount("no lock overlay for level 3"), 1);
    EXPECT_EQ(logCount("no open-state decoration for level 2"), 1);
    EXPECT_EQ(logCount("no open-state decoration for level 3"), 1);
}

TEST_F(LevelSelectionPageTest, LevelSelectionStarDisplayWithTooFewSlotsShowsWhatItHas) {
    keys::levelStars(4).set(3);
    GameObject& button = make("Level4");
    // Inactive while it is set up, because the display reads its level and slots when it is shown.
    button.setActive(false);
    auto& display = button.addComponent<AssignStars>();
    display.currentLevel = 4;
    GameObject& star1 = make("Star1", &button);
    GameObject& star2 = make("Star2", &button);
    display.stars = {&star1, &star2};
    button.setActive(true);
    frames(1);
    EXPECT_TRUE(star1.activeSelf());
    EXPECT_TRUE(star2.activeSelf());
    // Level 4 holds 3 stars but only two slots exist: both are lit, and the shortfall is logged
    // once.
    EXPECT_EQ(logCount("has 2 star slots for 3 stars"), 1);
}

}  // namespace
}  // namespace vt::test
