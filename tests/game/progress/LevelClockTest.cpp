// The level clock: in the shipped level scenes, on their HUD, and how it
// counts, pauses and resets.

#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Timer.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class LevelClockTest : public GameTest {
protected:
    LevelClockTest() { make("AdManager").addComponent<AdManager>(); }
};

TEST_F(LevelClockTest, SixtyFiveAndAHalfSecondsIntoLevel1) {
    LevelSelection::selectedLevel = 1;
    Timer::Minutes = 7;  // left over from an earlier level
    ASSERT_TRUE(engine_->loadSceneNow("Level1"));
    frames(1);  // the scene starts: the clock starts from 0
    const Timer* clock = findObjectOfType<Timer>();
    ASSERT_TRUE(clock && clock->timerTxt);
    const Text& shown = *clock->timerTxt;
    EXPECT_EQ(shown.gameObject().path(), "HUD/Clock/Time");
    EXPECT_EQ(shown.text, "0:00");
    EXPECT_EQ(Timer::Minutes, 0);
    advance(65.5);
    // The count and the text agree: 65 whole seconds have passed.
    EXPECT_EQ(shown.text, "1:05");
    EXPECT_EQ(Timer::Minutes, 1);
    EXPECT_EQ(Timer::Seconds, 5);
}

TEST_F(LevelClockTest, TheClockStandsStillWhilePausedAndStopTimerResetsIt) {
    GameObject& holder = make("Clock");
    holder.setActive(false);
    auto& clock = holder.addComponent<Timer>();
    auto& shown = make("Time", &holder).addComponent<Text>();
    clock.timerTxt = &shown;
    holder.setActive(true);
    frames(1);
    advance(2.5);
    EXPECT_EQ(shown.text, "0:02");
    Time::setTimeScale(0);
    frames(300);
    Time::setTimeScale(1);
    EXPECT_EQ(Timer::Seconds, 2);
    EXPECT_EQ(shown.text, "0:02");
    clock.StopTimer();
    EXPECT_EQ(Timer::Minutes, 0);
    EXPECT_EQ(Timer::Seconds, 0);
}

TEST_F(LevelClockTest, EveryLevelSceneHasAClockOnItsHud) {
    for (const char* scene : {"Level1", "Level6", "TutorialHelp1"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine_->loadSceneNow(scene));
        frames(70);
        const Timer* clock = findObjectOfType<Timer>();
        ASSERT_NE(clock, nullptr);
        ASSERT_TRUE(clock->timerTxt);
        EXPECT_EQ(clock->timerTxt->text, "0:01");
    }
}

}  // namespace
}  // namespace vt::test
