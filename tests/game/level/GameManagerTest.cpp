// The level controller's counters, area check, completion and defeat, on a
// small object tree (the whole level scene has its own scenario tests).

#include "game/level/GameManager.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/PrefKeys.h"
#include "game/shell/Loading.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class GameManagerTest : public GameTest {
protected:
    GameManagerTest() {
        make("AdManager").addComponent<AdManager>();
        GameObject& holder = make("GameManager");
        holder.setActive(false);
        gm_ = &holder.addComponent<GameManager>();
        gm_->allTargetsList = {2, 1};
        holder.setActive(true);
        frames(1);  // start: the counters and flags are reset
    }

    // What every kill site does: count, then ask for the area check.
    void kill() {
        ++GameManager::EnemyCount;
        ++GameManager::enemiesKilled;
        GameManager::levelReward += 100;
        gm_->CheckTargets();
    }

    GameManager* gm_ = nullptr;
};

TEST_F(GameManagerTest, StartResetsTheLevelState) {
    EXPECT_EQ(GameManager::_instance.get(), gm_);
    EXPECT_FLOAT_EQ(gm_->playerHealth, 100);
    EXPECT_EQ(gm_->currentArea, 0);
    EXPECT_EQ(GameManager::EnemyCount, 0);
    EXPECT_FALSE(GameManager::isLevelComplete);
    EXPECT_FALSE(GameManager::isLevelFailed);
    ASSERT_EQ(events("ads.runActions").size(), 1u);
    EXPECT_EQ(events("ads.runActions")[0].data["page"], 3);
}

TEST_F(GameManagerTest, AKillBeforeTheFirstArrivalCountsButCompletesNothing) {
    for (int i = 0; i < 5; ++i) kill();
    EXPECT_EQ(GameManager::EnemyCount, 5);
    EXPECT_EQ(GameManager::enemiesKilled, 5);
    EXPECT_EQ(logCount("target completed"), 0);
    EXPECT_FALSE(gm_->isInvoking("ActivateHelicopterWayPoints"));
}

TEST_F(GameManagerTest, AnAreaIsClearedByReachingOrPassingItsTarget) {
    gm_->currentArea = 1;
    kill();
    EXPECT_EQ(logCount("target completed"), 0);
    GameManager::EnemyCount = 4;  // kills beyond the target meet it too
    gm_->CheckTargets();
    EXPECT_EQ(logCount("target completed in current area 1"), 1);
    EXPECT_EQ(GameManager::EnemyCount, 0);
    EXPECT_TRUE(gm_->isInvoking("ActivateHelicopterWayPoints"));
    EXPECT_FALSE(GameManager::isLevelComplete);
}

TEST_F(GameManagerTest, AZeroTargetIsMetByTheFirstCheck) {
    gm_->allTargetsList = {0};
    gm_->currentArea = 1;
    kill();
    EXPECT_TRUE(GameManager::isLevelComplete);
}

TEST_F(GameManagerTest, TheLastAreaCompletesTheLevelOnce) {
    LevelSelection::selectedLevel = 5;
    keys::NoOfEnergies.set(3);
    keys::unlockLevels.set(5);
    gm_->currentArea = 2;
    kill();
    EXPECT_TRUE(GameManager::isLevelComplete);
    EXPECT_EQ(keys::NoOfEnergies.get(), 4);
    EXPECT_EQ(keys::unlockLevels.get(), 6);
    // A second completion (more kills in the last area, a second callback)
    // must not pay energy or unlock again.
    kill();
    gm_->OnLevelTargetsDone();
    EXPECT_EQ(keys::NoOfEnergies.get(), 4);
    EXPECT_EQ(keys::unlockLevels.get(), 6);
    advance(5.1);
    EXPECT_EQ(SceneManager::pendingScene().value_or(SceneManager::activeSceneName()), "LevelCompleted");
}

TEST_F(GameManagerTest, UnlockingKeepsTheHighestLevel) {
    struct Case {
        int selected, stored, expected;
    } cases[] = {{19, 19, 20}, {5, 12, 12}, {20, 20, 21}, {3, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        GameManager::isLevelComplete = false;
        LevelSelection::selectedLevel = c.selected;
        keys::unlockLevels.set(c.stored);
        gm_->OnLevelTargetsDone();
        EXPECT_EQ(keys::unlockLevels.get(), c.expected);
    }
}

TEST_F(GameManagerTest, EveryNumberedLevelOpensTheCompletionPageTheLastOneToo) {
    // The last level's reward and stars are paid there; its Next leads home.
    for (const int level : {1, 19, 20}) {
        SCOPED_TRACE(level);
        LevelSelection::selectedLevel = level;
        Loading::nextlevel = "untouched";
        gm_->CallLevelComplete();
        EXPECT_EQ(SceneManager::pendingScene(), "LevelCompleted");
        EXPECT_EQ(Loading::nextlevel, "untouched") << "not through the loading scene";
    }
}

TEST_F(GameManagerTest, DefeatRunsOnceAndNeverAfterAWin) {
    gm_->GameOver();
    gm_->GameOver();
    EXPECT_TRUE(GameManager::isLevelFailed);
    EXPECT_EQ(logCount("lost"), 1);
    // A lost level cannot also be won by a late callback.
    gm_->OnLevelTargetsDone();
    EXPECT_FALSE(GameManager::isLevelComplete);
    advance(4.1);
    EXPECT_EQ(SceneManager::pendingScene().value_or(SceneManager::activeSceneName()), "LevelFailed");
}

TEST_F(GameManagerTest, AKillPastTheListedAreasNeverReadsOutsideTheList) {
    gm_->currentArea = 3;  // a route with more areas than targets
    kill();
    EXPECT_EQ(logCount("has only 2 areas"), 1);
    EXPECT_FALSE(GameManager::isLevelComplete);
}

TEST_F(GameManagerTest, AnEmptyTargetListIsAClearError) {
    GameObject& holder = make("Broken");
    auto& broken = holder.addComponent<GameManager>();
    EXPECT_EQ(logCount("allTargetsList is empty"), 1);
    broken.currentArea = 1;
    broken.CheckTargets();  // must not read outside the empty list
    EXPECT_FALSE(GameManager::isLevelComplete);
}

}  // namespace
}  // namespace vt::test
