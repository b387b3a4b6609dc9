/*
 * Runs the page shown after a tutorial, from its star show to the scene that follows. On start it
 * hides the stars, launches a timed routine that reveals them one by one, and picks one of two
 * texts from the saved playedTutorial flag. OnNext fades the screen and schedules LeavePage, which
 * reads the same flag again to choose the next scene.
 */
#include "game/level/TutorialComplete.h"

#include "game/shell/BgFade.h"
#include "game/shell/Visibility.h"
#include "game/progress/PrefKeys.h"
#include "game/shell/Loading.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace vt {

void TutorialComplete::reflect(Reflector<TutorialComplete>& r) {
    r.field("tutorial1Text", &TutorialComplete::tutorial1Text);
    r.field("tutorial2Text", &TutorialComplete::tutorial2Text);
    r.field("stars", &TutorialComplete::stars);
    r.field("particles", &TutorialComplete::particles);
    r.field("starsAchieved", &TutorialComplete::starsAchieved);
    r.field("starSound", &TutorialComplete::starSound);
    // The names given here must match the strings passed to invoke and startRoutine below.
    r.op("OnNext", &TutorialComplete::OnNext);
    r.op("LeavePage", &TutorialComplete::LeavePage);
    r.routine("StarSequence", &TutorialComplete::starSequence);
}

namespace {

constexpr size_t kStarCount = 3;

// The pause after star 1 and after star 2 (0.2 s and then 0.4 s, together 0.6 s).
constexpr float kAfterStarFirst = 0.2f;
constexpr float kAfterStarSecond = 0.4f;

}  // namespace

void TutorialComplete::start() {
    // Overwrites whatever value the scene set, so the routine always reveals three stars.
    starsAchieved = 3;
    for (const Ref<GameObject>& star : stars)
        if (star) star->setActive(false);
    startRoutine("StarSequence");
    const bool bothTutorialsDone = keys::playedTutorial.get() != 0;
    setShown(tutorial2Text, bothTutorialsDone);
    setShown(tutorial1Text, !bothTutorialsDone);
}

// After one second, each star takes a 0.6 s slot, so they appear at about 1.0, 1.6 and 2.2 s. An
// empty entry in the list still uses up its slot.
Routine TutorialComplete::starSequence() {
    co_await wait(1);
    for (size_t i = 0; i < kStarCount; ++i) {
        // With starsAchieved at 2, the pass for i = 2 compares 2 < 3 and ends the routine.
        if (starsAchieved < static_cast<int>(i) + 1) co_return;
        if (i < stars.size() && stars[i]) showStar(*stars[i], i);
        co_await wait(kAfterStarFirst);
        co_await wait(kAfterStarSecond);
    }
}

void TutorialComplete::showStar(GameObject& star, size_t index) {
    if (starSound) AudioSource::playClipAtPoint(starSound, transform().position());
    star.setActive(true);
    // The tween starts at 4.5 times and shrinks to the scale the star already has, so the scene's
    // own layout sets the final size.
    Tween::scaleFrom(star, tweenArgs().x(4.5f).y(4.5f).time(0.4f).ease("easeOutExpo"));
    // The outer stars also swing in towards the middle one.
    if (index == 0) Tween::rotateFrom(star, tweenArgs().z(20).time(0.4f).ease("easeOutExpo").local(true));
    if (index == 2) Tween::rotateFrom(star, tweenArgs().z(-20).time(0.4f).ease("easeOutExpo").local(true));
}

void TutorialComplete::OnNext() {
    BgFade::fadeOutCover();
    // The delay gives the cover time to fade before the scene changes.
    invoke("LeavePage", 0.3f);
}

void TutorialComplete::LeavePage() {
    if (keys::playedTutorial.get() != 0) {
        SceneManager::loadScene("LevelSelection");
        return;
    }
    Loading::openScene("TutorialHelp2");
}

}  // namespace vt
