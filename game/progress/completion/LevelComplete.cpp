/*
 * Runs the completion page in one pass from start: the reward is looked up and paid, the stars are
 * worked out and stored, and then the entrance tweens and the star routine play on the results.
 * Input comes from statics that outlast the level scene (selected level, kills, head shots, time),
 * while the balance and best stars live in the key store. The buttons wait a moment by a named
 * invoke and then change scene; Next first passes through the upgrade offer, whose callback does
 * the leaving.
 */
#include "game/progress/completion/LevelComplete.h"

#include <array>
#include <string>

#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Timer.h"
#include "game/shell/BgFade.h"
#include "game/shell/Loading.h"
#include "game/shell/Visibility.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"

namespace vt {

// The names given to invoke and startRoutine in this class are the strings registered here, so
// renaming one means changing both places.
void LevelComplete::reflect(Reflector<LevelComplete>& r) {
    r.field("starsAchieved", &LevelComplete::starsAchieved);
    r.field("rewardForLevel", &LevelComplete::rewardForLevel);
    r.field("isLevelCompleted", &LevelComplete::isLevelCompleted);
    r.field("enemiesKilledTxt", &LevelComplete::enemiesKilledTxt);
    r.field("headShotsTxt", &LevelComplete::headShotsTxt);
    r.field("timeTxt", &LevelComplete::timeTxt);
    r.field("rewardTxt", &LevelComplete::rewardTxt);
    r.field("totalMoneyTxt", &LevelComplete::totalMoneyTxt);
    r.field("levelTxt", &LevelComplete::levelTxt);
    r.field("frame", &LevelComplete::frame);
    r.field("homeBtn", &LevelComplete::homeBtn);
    r.field("nextBtn", &LevelComplete::nextBtn);
    r.field("mgBtn", &LevelComplete::mgBtn);
    r.field("shareBtn", &LevelComplete::shareBtn);
    r.field("stars", &LevelComplete::stars);
    r.field("starSound", &LevelComplete::starSound);
    r.field("freeGiftPopup", &LevelComplete::freeGiftPopup);
    r.statics("_instance", &_instance);
    r.op("OnNext", &LevelComplete::OnNext);
    r.op("LoadOnNext", &LevelComplete::LoadOnNext);
    r.op("LoadHome", &LevelComplete::LoadHome);
    r.op("OnLoadHome", &LevelComplete::OnLoadHome);
    r.op("MoreGames", &LevelComplete::MoreGames);
    r.op("FadeOutBg", &LevelComplete::FadeOutBg);
    r.routine("StarReveal", &LevelComplete::starReveal);
}

namespace {

constexpr int kLastLevel = 20;

// Coins for finishing a level, by level number; levels 2 to 21 have one.
constexpr int kFirstRewardedLevel = 2;
// Indexed by level minus 2: level 2 reads entry 0 (1000), level 5 entry 3 (4000), level 20 entry
// 18 (9500).
constexpr std::array<int, 20> kLevelRewards{
    1000, 2000, 3000, 4000, 4500, 4800, 5000, 5500, 6000, 6500,
    7000, 7500, 7800, 8000, 8200, 8500, 9000, 9200, 9500, 10000,
};

// The second star is for kills on level 1 and for head shots on the others;
// the third for a finish within the level's whole minutes.
struct StarRule {
    int headShotsForSecond;
    int minutesForThird;
};
// Level 1 needs a count of its own because its table entry asks for 0 head shots, which any run
// would meet.
constexpr int kLevel1KillsForSecond = 5;
constexpr std::array<StarRule, 8> kStarRules{{
    {0, 1},  // level 1: kills, not head shots
    {1, 2},
    {2, 3},
    {4, 2},
    {6, 2},
    {8, 3},
    {10, 4},
    {8, 3},
}};
constexpr StarRule kLaterLevelsRule{10, 3};  // levels 9 to 20

constexpr float kStarGrow = 4.5f;
constexpr float kStarTime = 0.4f;
constexpr float kStarSwing = 20;
constexpr float kButtonDrop = -70;

// A label the scene leaves unset is skipped, so the payment and stars do not depend on the page's
// layout.
void show(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void report(AdManager::PageType page) {
    if (AdManager::instance) AdManager::instance->RunActions(page, LevelSelection::selectedLevel, 0);
    else Log::warn("no ad scheduler in this run; the completion page's report is skipped");
}

// Leaving by Next, once any upgrade offer is over.
void leaveOnNext() {
    // Any stored value but 1 leads to the tutorial scene, and the return skips both the last-level
    // choice and the report below.
    if (keys::playedTutorial.get() != 1) {
        Loading::openScene("TutorialHelp2");
        return;
    }
    // After the last level there is no level to choose: the game goes home.
    if (LevelSelection::selectedLevel >= kLastLevel) Loading::openScene("Menu");
    else SceneManager::loadScene("LevelSelection");
    report(AdManager::PageType::LC);
}

}  // namespace

int LevelComplete::rewardFor(int level) {
    // Level 1 gives index -1 and level 22 gives 20; both lie outside the table and earn 0.
    const int index = level - kFirstRewardedLevel;
    if (index < 0 || index >= static_cast<int>(kLevelRewards.size())) return 0;
    return kLevelRewards[static_cast<size_t>(index)];
}

int LevelComplete::starsFor(int level, int kills, int headShots, float minutes) {
    if (level < 1 || level > kLastLevel) return 0;
    // Levels 1 to 8 read entry level - 1, and 9 to 20 share the later rule. The range check above
    // keeps level - 1 from going negative.
    const StarRule rule = level <= static_cast<int>(kStarRules.size()) ? kStarRules[static_cast<size_t>(level - 1)]
                                                                       : kLaterLevelsRule;
    const bool second = level == 1 ? kills >= kLevel1KillsForSecond : headShots >= rule.headShotsForSecond;
    // Only the minutes count, not the seconds shown beside them: 2 minutes 59 seconds still meets
    // a limit of 2. On level 4 (rule 4, 2), 5 head shots in that time give 1 + 1 + 1 = 3 stars,
    // and 3 head shots give 2.
    const bool third = minutes <= static_cast<float>(rule.minutesForThird);
    return 1 + (second ? 1 : 0) + (third ? 1 : 0);
}

// ---- page start -----------------------------------------------------------------

void LevelComplete::start() {
    // The gift pop-up reaches the balance label through this reference to refresh it after a
    // claim.
    _instance = this;
    const int level = LevelSelection::selectedLevel;
    rewardForLevel = rewardFor(level);
    // Must come before the stars are worked out below, which yields 0 while this is false.
    isLevelCompleted = true;
    show(levelTxt, "LEVEL " + std::to_string(level) + " COMPLETE");
    show(enemiesKilledTxt, std::to_string(GameManager::enemiesKilled));
    show(headShotsTxt, std::to_string(GameManager::headShot));
    show(timeTxt, Timer::timeText(Timer::Minutes, Timer::Seconds));
    payReward();
    starsAchieved = isLevelCompleted ? starsFor(level, GameManager::enemiesKilled, GameManager::headShot, Timer::Minutes) : 0;
    keepBestStars();
    // Hidden before the routine starts, which switches the earned ones on again; it reads
    // starsAchieved, so that has to be final by now.
    for (const Ref<GameObject>& star : stars) setShown(star, false);
    startEntrance();
    startRoutine("StarReveal");
    report(AdManager::PageType::LCPage);
}

// The one payment of the page: Next and Home pay nothing more.
void LevelComplete::payReward() {
    // On level 5 with a levelReward of 150 this is 4000 + 150 = 4150, the figure both shown and
    // credited.
    const int earned = wallet::saturatingAdd(rewardForLevel, GameManager::levelReward);
    show(rewardTxt, std::to_string(earned));
    wallet::credit(keys::totalMoney, earned);
    // Read back after the credit, so the label shows the stored balance, including a total held at
    // the largest int.
    show(totalMoneyTxt, std::to_string(keys::totalMoney.get()));
}

// A replay with fewer stars keeps the level's best.
void LevelComplete::keepBestStars() const {
    // The level buttons' star display reads this same key. A stored 3 stays after a 1-star replay;
    // a stored 1 becomes 2 after a 2-star one.
    const keys::IntKey key = keys::levelStars(LevelSelection::selectedLevel);
    if (key.get() < starsAchieved) key.set(starsAchieved);
}

void LevelComplete::startEntrance() {
    if (frame) Tween::scaleFrom(*frame, tweenArgs().x(2.5f).y(2.5f).time(1).ease("easeOutExpo"));
    // The delays make Home, Next and More Games rise one after another, 0.1 s apart; a button the
    // scene does not set is passed over.
    const std::array<std::pair<Ref<GameObject>, float>, 3> buttons{{{homeBtn, 0.f}, {nextBtn, 0.1f}, {mgBtn, 0.2f}}};
    for (const auto& [button, delay] : buttons)
        if (button)
            Tween::moveFrom(*button, tweenArgs().y(kButtonDrop).time(0.8f).delay(delay).ease("easeOutExpo").local(true));
    if (shareBtn)
        Tween::scaleTo(*shareBtn, tweenArgs().x(1.1f).y(1.1f).time(0.7f).ease("linear").loop(LoopType::PingPong));
}

// ---- star reveal ----------------------------------------------------------------

Routine LevelComplete::starReveal() {
    // With three stars the waits add up to reveals at about 1.0, 1.6 and 2.2 s (0.2 + 0.4 between
    // two stars). With fewer, the later blocks are skipped and the remaining waits show nothing.
    co_await wait(1);
    if (starsAchieved >= 1) {
        // The outer stars swing in from opposite sides, 20 and -20 degrees, and the middle one
        // comes in straight.
        showStar(0, kStarSwing);
        co_await wait(0.2f);
    }
    co_await wait(0.4f);
    if (starsAchieved >= 2) {
        showStar(1, 0);
        co_await wait(0.2f);
    }
    co_await wait(0.4f);
    if (starsAchieved >= 3) {
        showStar(2, -kStarSwing);
        co_await wait(0.2f);
    }
}

void LevelComplete::showStar(size_t index, float swingDegrees) {
    // Played before the slot is checked, so an earned star without an object on the page is still
    // heard.
    if (starSound) AudioSource::playClipAtPoint(starSound, transform().position());
    if (index >= stars.size() || !stars[index]) return;
    GameObject& star = *stars[index];
    // Switched on before its tweens start, since start left it hidden.
    star.setActive(true);
    Tween::scaleFrom(star, tweenArgs().x(kStarGrow).y(kStarGrow).time(kStarTime).ease("easeOutExpo"));
    if (swingDegrees != 0)
        Tween::rotateFrom(star, tweenArgs().z(swingDegrees).time(kStarTime).ease("easeOutExpo").local(true));
}

// ---- buttons ----------------------------------------------------------------------

void LevelComplete::OnNext() { invoke("LoadOnNext", 0.1f); }

void LevelComplete::LoadOnNext() {
    // The offer may stay open past this page (the back key, a scene load from
    // elsewhere): a late callback then finds the page gone and does nothing.
    const Ref<LevelComplete> self(this);
    auto afterOffer = [self] {
        if (self) leaveOnNext();
        else Log::warn("the upgrade offer closed after the completion page was gone; nothing to open");
    };
    if (AdManager::instance) {
        AdManager::instance->CheckUpgradeUnlockPopup(LevelSelection::selectedLevel, afterOffer);
    } else {
        // The callback is run directly here, so Next still leaves the page when there is nobody to
        // make the offer.
        Log::warn("no ad scheduler in this run; leaving the completion page without the upgrade offer");
        afterOffer();
    }
}

// Same short wait as Next, but OnLoadHome goes straight to the menu, with no upgrade offer and no
// tutorial check.
void LevelComplete::LoadHome() { invoke("OnLoadHome", 0.1f); }

void LevelComplete::OnLoadHome() {
    SceneManager::loadScene("Menu");
    // The level it passes on is a static, so it can still be read after the scene change has been
    // requested.
    report(AdManager::PageType::LC);
}

void LevelComplete::MoreGames() {
    if (AdManager::instance) AdManager::instance->ShowMoreGames();
    else Log::warn("no ad scheduler in this run; More Games opens nothing");
}

void LevelComplete::FadeOutBg() { BgFade::fadeOutCover(); }

}  // namespace vt
