/*
 * Opens the level buttons the player has reached and brings in the tutorial reward pop-up while it
 * is unclaimed. On start the page reports itself to the ad scheduler, records its scene name for
 * the menu, shows the balance and then unlocks buttons. The static _instance lets the static
 * CheckLocks reach the open page from elsewhere.
 */
#include "game/progress/pages/LevelSelection.h"

#include <algorithm>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/TutorialCompleteClaim.h"
#include "game/shell/MainMenu.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"

namespace vt {

void LevelSelection::reflect(Reflector<LevelSelection>& r) {
    r.field("levels", &LevelSelection::levels);
    r.field("levelsL", &LevelSelection::levelsL);
    r.field("_gBtnSel", &LevelSelection::_gBtnSel);
    r.field("totalCoinsTxt", &LevelSelection::totalCoinsTxt);
    r.field("refillPopUp", &LevelSelection::refillPopUp);
    r.field("claimRewardPopUp", &LevelSelection::claimRewardPopUp);
    r.statics("selectedLevel", &selectedLevel);
    r.statics("_instance", &_instance);
}

namespace {

// The element of a scene-set list for level `index + 1`, or null with a log
// line when the list is shorter than the levels it has to serve.
template <class T>
T* entryFor(const std::vector<Ref<T>>& list, size_t index, const char* what) {
    if (index >= list.size()) {
        Log::warn("level selection: no {} for level {} (the page lists {}); skipped", what, index + 1, list.size());
        return nullptr;
    }
    // An empty reference inside the list also comes back as null, but without a log line.
    return list[index].get();
}

}  // namespace

int LevelSelection::unlockedLevel() { return std::max(1, keys::unlockLevels.get()); }

void LevelSelection::awake() { _instance = this; }

void LevelSelection::start() {
    if (AdManager* scheduler = AdManager::instance.get())
        scheduler->RunActions(AdManager::PageType::LvlSelection, 0, 0);
    _instance = this;
    MainMenu::currentSceneLoaded = SceneManager::activeSceneName();
    if (totalCoinsTxt) totalCoinsTxt->text = std::to_string(keys::totalMoney.get());
    // A stored 0 is replaced by 1 for other readers of the key; unlockedLevel would open level 1
    // here even without this write.
    if (keys::unlockLevels.get() == 0) keys::unlockLevels.set(1);
    CheckLocks();
    if (keys::rewardClaimed.get() != 1) slideClaimPopUpIn();
}

void LevelSelection::CheckLocks() {
    LevelSelection* page = _instance.get();
    if (!page) {
        Log::warn("level selection: CheckLocks without an open page; nothing to open");
        return;
    }
    page->openLevels();
}

void LevelSelection::openLevels() {
    // After the last level is won the stored value is one past the buttons.
    const size_t open = std::min(static_cast<size_t>(unlockedLevel()), levels.size());
    // With 20 buttons and a stored 21, open is 20. The loop just opens and does not lock anything
    // again, so the buttons beyond it keep the state the scene gave them.
    for (size_t i = 0; i < open; ++i) {
        if (GameObject* lock = entryFor(levelsL, i, "lock overlay")) lock->setActive(false);
        if (GameObject* decoration = entryFor(_gBtnSel, i, "open-state decoration")) decoration->setActive(true);
        // This switch is what lets the button take presses; removing the overlay alone changes
        // just the look.
        if (levels[i]) levels[i]->raycastTarget = true;
    }
}

void LevelSelection::slideClaimPopUpIn() {
    if (!claimRewardPopUp) {
        Log::warn("level selection: no claim pop-up to show; the tutorial reward waits for the next visit");
        return;
    }
    Tween::moveTo(*claimRewardPopUp, tweenArgs().y(0).time(1).ease("easeOutExpo").local(true));
    // The flag is raised as the slide begins, not when the pop-up arrives a second later.
    TutorialCompleteClaim::claimPopUpIshowing = true;
}

}  // namespace vt
