/*
 * Counts a lost level, shows the failure page and decides where its continue button leads. The
 * start method raises the static failCount, slides the buttons in, picks a text and reports the
 * page to the ad scheduler. OnNext then weighs failCount against the stored gun keys and the
 * selected level. It either leaves through LoadLoadedLevel or swaps the normal content for a hint
 * and sets failCount back to 0.
 */
#include "game/progress/pages/LevelFailed.h"

#include <array>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"

namespace vt {

// LoadHome invokes "OnLoadHome" by its name, so that string has to stay the same here and in the
// invoke call.
void LevelFailed::reflect(Reflector<LevelFailed>& r) {
    r.field("levelFailedTxt", &LevelFailed::levelFailedTxt);
    r.field("levelFailedTxt1", &LevelFailed::levelFailedTxt1);
    r.field("levelFailedTxt2", &LevelFailed::levelFailedTxt2);
    r.field("levelFailedTxt3", &LevelFailed::levelFailedTxt3);
    r.field("upgradeTxt", &LevelFailed::upgradeTxt);
    r.field("homeBtn", &LevelFailed::homeBtn);
    r.field("retryBtn", &LevelFailed::retryBtn);
    r.field("mgBtn", &LevelFailed::mgBtn);
    r.field("lfOjects", &LevelFailed::lfOjects);
    r.field("upgradeHelpObjects", &LevelFailed::upgradeHelpObjects);
    r.statics("failCount", &failCount);
    r.op("OnNext", &LevelFailed::OnNext);
    r.op("LoadLoadedLevel", &LevelFailed::LoadLoadedLevel);
    r.op("LoadGunSelection", &LevelFailed::LoadGunSelection);
    r.op("LoadHome", &LevelFailed::LoadHome);
    r.op("OnLoadHome", &LevelFailed::OnLoadHome);
    r.op("MoreGames", &LevelFailed::MoreGames);
}

namespace {

const std::string kBattleLost = "Battle Lost!";
const std::string kFailingIsAChance = "Failing is simply the opportunity!\nto begin again.";
const std::string kNeverGiveUp = "Never Give Up, Try Again!";

const std::string kShareHint = "Share and unlock the weapon \nto clear the level.";
// Indexed by a random 0..5; choices 1 and 4 share a text.
const std::array<std::string, 6> kUpgradeHints = {
    "You need to upgrade your \ngun for accurate shots.",
    "Upgrade your gun for higher \ndamage and accuracy.",
    "Upgrade your gun \nto complete the level.",
    "It's very difficult to clear the level \nuntil the gun upgrade.",
    "Upgrade your gun for higher \ndamage and accuracy.",
    "Upgrade your gun \nto clear the level faster.",
};

// The hint comes only after this many failures since the last one.
constexpr int kFailuresBeforeHint = 2;
// Up to this level the hint is not given to a player who owns gun 1.
constexpr int kLastLevelWithoutHint = 3;

void say(const Ref<Text>& text, const std::string& line) {
    if (text) text->text = line;
}

// Just the exact value "unlocked" counts as owned; a key with any other content reads as locked.
bool owned(int gun) { return keys::gunUnlocked(gun).get() == "unlocked"; }

void report(AdManager::PageType page) {
    if (AdManager* scheduler = AdManager::instance.get()) scheduler->RunActions(page, LevelSelection::selectedLevel, 0);
}

// The object travels from fromY back to its own place, so it must already sit at its rest position
// when this is called. An empty reference is skipped.
void moveIn(const Ref<GameObject>& object, float fromY, float delay) {
    if (object) Tween::moveFrom(*object, tweenArgs().y(fromY).time(0.8f).delay(delay).ease("easeOutExpo").local(true));
}

}  // namespace

void LevelFailed::start() {
    ++failCount;
    moveIn(homeBtn, -70, 0);
    moveIn(retryBtn, -70, 0.1f);
    moveIn(mgBtn, -70, 0.2f);
    showFailureTexts();
    report(AdManager::PageType::LFPage);
}

// The draw gives 0 to 3, so the default branch is choice 3. It differs from choice 0 just by a
// trailing space, which makes that wording come up in two of four draws.
void LevelFailed::showFailureTexts() {
    switch (Random::range(0, 4)) {
        case 0:
            say(levelFailedTxt, kBattleLost);
            say(levelFailedTxt2, kFailingIsAChance);
            break;
        case 1:
            say(levelFailedTxt, kBattleLost);
            say(levelFailedTxt1, "\n" + kNeverGiveUp);
            break;
        case 2:
            say(levelFailedTxt3, kNeverGiveUp);
            break;
        default:
            say(levelFailedTxt, kBattleLost + " ");
            say(levelFailedTxt2, kFailingIsAChance);
            break;
    }
}

void LevelFailed::OnNext() {
    if (!owned(1)) {
        // The first loss makes failCount 1 and goes straight on; the second makes it 2 and brings
        // the hint, whatever the level.
        if (failCount < kFailuresBeforeHint) {
            LoadLoadedLevel();
            return;
        }
        showHint();
        failCount = 0;
        say(upgradeTxt, kShareHint);
        return;
    }
    const bool laterGunsOwned = owned(2) && owned(3) && owned(4) && owned(5);
    // Losses on levels 1 to 3 still add up when gun 1 is owned, because this path does not reset
    // the count. Two losses on level 3 followed by one on level 4 arrive here with 3 and give the
    // hint at once.
    if (failCount < kFailuresBeforeHint || LevelSelection::selectedLevel <= kLastLevelWithoutHint || laterGunsOwned) {
        LoadLoadedLevel();
        return;
    }
    // With the count back at 0, another call while the hint is up takes the branch above and
    // leaves the page.
    failCount = 0;
    showHint();
    say(upgradeTxt, kUpgradeHints[static_cast<size_t>(Random::range(0, 6))]);
}

// The hint content is activated before its tween starts, and the two groups are switched together
// so that they do not overlap.
void LevelFailed::showHint() {
    setShown(upgradeHelpObjects, true);
    setShown(lfOjects, false);
    moveIn(upgradeHelpObjects, 500, 0);
}

void LevelFailed::LoadLoadedLevel() {
    SceneManager::loadScene("LevelSelection");
    report(AdManager::PageType::LF);
}

void LevelFailed::LoadGunSelection() { SceneManager::loadScene("GunSelection"); }

void LevelFailed::LoadHome() { invoke("OnLoadHome", 0.3f); }

void LevelFailed::OnLoadHome() {
    SceneManager::loadScene("Menu");
    report(AdManager::PageType::LF);
}

void LevelFailed::MoreGames() {
    if (AdManager* scheduler = AdManager::instance.get()) scheduler->ShowMoreGames();
    else Log::warn("more games: no ad scheduler in this run");
}

}  // namespace vt
