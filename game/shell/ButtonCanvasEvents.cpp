/*
 * Handles the presses of the shell's page buttons and turns them into scene changes. Most presses
 * go through clickAndLoad, which plays the click, starts the cover's fade and calls the loading
 * operation by name after a short delay. LoadGame has more steps: it checks the level, spends the
 * energy and only then schedules the load. `_isLS` remembers whether the player last came by way
 * of the level selection, and Store_Back reads it to choose where to return.
 */
#include "game/shell/ButtonCanvasEvents.h"

#include <string>

#include <nlohmann/json.hpp>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/shell/BgFade.h"
#include "game/shell/FeedBack.h"
#include "game/shell/LevelStart.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "promo/AdManager.h"

namespace vt {

namespace {

constexpr int kLevelCost = 2;
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 20;
constexpr float kLeaveDelay = 0.3f;  // the click is heard and the cover fades before the page goes

// The level chosen on the level selection. The shell sits below that page,
// so its static is read through the registry, as the driver reads it.
int chosenLevel() {
    // Page, field and value may each be absent or of the wrong kind; all of these cases come out
    // as 0, which Store_Back takes as no level chosen.
    const TypeInfo* page = Registry::find("LevelSelection");
    const StaticInfo* level = page ? page->staticField("selectedLevel") : nullptr;
    if (!level) {
        Log::warn("no level selection page in this game; no level is chosen");
        return 0;
    }
    const nlohmann::json value = level->get();
    return value.is_number_integer() ? value.get<int>() : 0;
}

// The page's refill pop-up: the level's page offers it its own way; else the
// pop-up itself, which sits closed (inactive) under its own name until shown.
void showRefillPopUp() {
    // The page comes first because it may have its own way to show the offer; the search by object
    // name is only for pages without a LevelStartPage.
    if (LevelStartPage* page = findObjectOfType<LevelStartPage>()) {
        page->ShowRefillPopUp();
        return;
    }
    GameObject* popUp = detail::findLive("RefillEnergyPopUp", false);
    Component* component = popUp ? popUp->getComponent("RefillEnergyPopUp") : nullptr;
    if (!component) {
        Log::warn("this page has no refill pop-up to show");
        return;
    }
    // The empty array stands for a call without arguments.
    callOperation(*component, "ShowPopUp", nlohmann::json::array());
}

// Returns null after logging, so a caller only has to test the pointer and otherwise do nothing.
// `what` becomes the subject of the log sentence.
AdManager* scheduler(const char* what) {
    AdManager* ads = AdManager::instance.get();
    if (!ads) Log::warn("no ad scheduler is running; {} cannot open", what);
    return ads;
}

}  // namespace

// The delayed loads are started by name, so each string given to clickAndLoad or invoke must match
// an operation registered here. Renaming one means changing both places.
void ButtonCanvasEvents::reflect(Reflector<ButtonCanvasEvents>& r) {
    r.field("btnSound", &ButtonCanvasEvents::btnSound);
    r.statics("mee", &mee);
    r.statics("_isLS", &_isLS);
    r.op("LoadPlay", &ButtonCanvasEvents::LoadPlay);
    r.op("LoadOnPlay", &ButtonCanvasEvents::LoadOnPlay);
    r.op("LoadMenu", &ButtonCanvasEvents::LoadMenu);
    r.op("OnLoadMenu", &ButtonCanvasEvents::OnLoadMenu);
    r.op("LoadBack", &ButtonCanvasEvents::LoadBack);
    r.op("LoadOnBack", &ButtonCanvasEvents::LoadOnBack);
    r.op("AllBackButtons", &ButtonCanvasEvents::AllBackButtons);
    r.op("LoadSettings", &ButtonCanvasEvents::LoadSettings);
    r.op("LoadStore", &ButtonCanvasEvents::LoadStore);
    r.op("Store_Back", &ButtonCanvasEvents::Store_Back);
    r.op("LoadGame", &ButtonCanvasEvents::LoadGame);
    r.op("LoadGameLevel", &ButtonCanvasEvents::LoadGameLevel);
    r.op("LoadEnergyBarInGunSelection", &ButtonCanvasEvents::LoadEnergyBarInGunSelection);
    r.op("LoadEnergyBarInLevelSelection", &ButtonCanvasEvents::LoadEnergyBarInLevelSelection);
    r.op("MoreGames", &ButtonCanvasEvents::MoreGames);
    r.op("LeaderBoard", &ButtonCanvasEvents::LeaderBoard);
    r.op("Achievements", &ButtonCanvasEvents::Achievements);
    r.op("FeedBack", &ButtonCanvasEvents::FeedBack);
    r.op("OnLoadLevelSelection", &ButtonCanvasEvents::OnLoadLevelSelection);
    r.op("OnLoadSettings", &ButtonCanvasEvents::OnLoadSettings);
    r.op("OnLoadStore", &ButtonCanvasEvents::OnLoadStore);
}

void ButtonCanvasEvents::start() {
    // The component started last takes over the static, so it follows the page now open.
    mee = this;
    btnSound = AudioClips::find("buttonSound");
}

void ButtonCanvasEvents::playClick() {
    // Sound is on when the stored key is 0; any other value silences the click.
    if (keys::soundKey.get() != 0 || !btnSound) return;
    Camera* camera = Camera::main();
    // Played at the camera's own position, so distance does not weaken it; without a camera the
    // origin is used.
    AudioSource::playClipAtPoint(btnSound, camera ? camera->transform().position() : Vector3{});
}

// `operation` runs on this same component after the delay, so the component has to stay alive
// until then.
void ButtonCanvasEvents::clickAndLoad(const char* operation) {
    playClick();
    BgFade::fadeOutCover();
    invoke(operation, kLeaveDelay);
}

// ---- the menu ------------------------------------------------------------------------

void ButtonCanvasEvents::LoadPlay() {
    // Set at the press, before the scene changes, so a visit to the store from the level selection
    // comes back there.
    _isLS = true;
    clickAndLoad("LoadOnPlay");
}

void ButtonCanvasEvents::LoadOnPlay() {
    // Only a stored 1 counts as a played tutorial; a player without it is sent to the first
    // tutorial scene through the loading page.
    if (keys::playedTutorial.get() == 1) SceneManager::loadScene("LevelSelection");
    else Loading::openScene("TutorialHelp1");
}

void ButtonCanvasEvents::LoadMenu() { clickAndLoad("OnLoadMenu"); }

void ButtonCanvasEvents::LoadSettings() { clickAndLoad("OnLoadSettings"); }

void ButtonCanvasEvents::LoadStore() {
    // Noted only when coming from the settings; from any other scene the earlier value stays as it
    // was.
    if (SceneManager::activeSceneName() == "Settings") MainMenu::currentSceneLoaded = "Settings";
    clickAndLoad("OnLoadStore");
}

void ButtonCanvasEvents::MoreGames() {
    if (AdManager* ads = scheduler("the maker's other games")) ads->ShowMoreGames();
}

void ButtonCanvasEvents::LeaderBoard() {
    if (AdManager* ads = scheduler("the leaderboards")) ads->ShowLeaderBoards();
}

void ButtonCanvasEvents::Achievements() {
    if (AdManager* ads = scheduler("the achievements")) ads->ShowAchievements();
}

void ButtonCanvasEvents::FeedBack() { feedback::open(); }

// ---- back buttons ------------------------------------------------------------------------

void ButtonCanvasEvents::LoadBack() {
    // The scene is checked before clickAndLoad, since a fade once started would leave the page
    // covered.
    const std::string scene = SceneManager::activeSceneName();
    if (scene != "Settings" && scene != "Store") {
        // Anywhere else the cover would fade with nowhere to go.
        Log::warn("LoadBack in '{}': only the settings and the store go back this way", scene);
        return;
    }
    clickAndLoad("LoadOnBack");
}

void ButtonCanvasEvents::LoadOnBack() { SceneManager::loadScene("Menu"); }

// One button serves two pages and goes one step back on each: from the gun shop to the level
// selection, from there to the menu.
void ButtonCanvasEvents::AllBackButtons() {
    const std::string scene = SceneManager::activeSceneName();
    if (scene == "GunSelection") {
        // The player is on the way to the level selection, so a later Store_Back must lead there
        // and not to the gun shop.
        _isLS = true;
        clickAndLoad("OnLoadLevelSelection");
    } else if (scene == "LevelSelection") {
        clickAndLoad("OnLoadMenu");
    } else {
        Log::warn("AllBackButtons in '{}': only the gun shop and the level selection go back this way", scene);
    }
}

void ButtonCanvasEvents::Store_Back() {
    // Without a chosen level the gun shop has nothing to start: a level is chosen first.
    if (!_isLS && chosenLevel() == 0) {
        // Reached when the flag is off and the level is 0; with level 5 chosen the gun shop opens
        // instead.
        Log::info("store back: no level chosen yet; to the level selection instead of the gun shop");
        SceneManager::loadScene("LevelSelection");
        return;
    }
    // This load happens at once, without the click, the fade or the delay of the other buttons.
    SceneManager::loadScene(_isLS ? "LevelSelection" : "GunSelection");
}

// ---- the level start -------------------------------------------------------------------

void ButtonCanvasEvents::LoadGame() {
    playClick();
    // Found by its interface, so the gun shop and other pages can start a level without the shell
    // knowing their types.
    LevelStartPage* page = findObjectOfType<LevelStartPage>();
    if (!page) {
        Log::warn("LoadGame on a page no level is started from; nothing to start");
        return;
    }
    // A second press while the level is on its way would pay for it twice.
    if (isInvoking("LoadGameLevel")) {
        Log::info("a level is already starting; the press is ignored");
        return;
    }
    // Read once and used for both the check and the load, so the level that was checked is the
    // level that opens.
    const int level = page->SelectedLevel();
    if (level < kFirstLevel || level > kLastLevel) {
        // Energy is only spent on a level that opens: the player chooses one first.
        if (isInvoking("OnLoadLevelSelection")) return;
        // Levels 0 and 21 both end here. A repeated press has already returned above, so the fade
        // and the scene change are started once.
        Log::warn("LoadGame: level {} is not one of levels {} to {}; nothing spent, to the level selection",
                  level, kFirstLevel, kLastLevel);
        BgFade::fadeOutCover();
        invoke("OnLoadLevelSelection", kLeaveDelay);
        return;
    }
    // The last step that can refuse: it comes after the page, repeat and level checks, so none of
    // those costs energy. When the spending fails, the refill pop-up opens and no load is
    // scheduled.
    if (!wallet::spend(keys::NoOfEnergies, kLevelCost)) {
        page->ShowRefillPopUp();
        return;
    }
    // The display is refreshed after the spending, so it shows the reduced count; a page without
    // an "EnergyBar" object simply skips this.
    GameObject* bar = GameObject::find("EnergyBar");
    if (EnergyDisplay* display = bar ? bar->getComponent<EnergyDisplay>() : nullptr) display->AssignHealth();
    page->ShowEnergyEffect();
    BgFade::fadeOutCover();
    // The call by name carries no argument, so the level waits in this field; choosing another
    // level during the delay does not change it.
    levelToLoad_ = level;
    // While this call is pending, isInvoking finds it under the same name and turns further
    // presses away. The two strings must stay equal.
    invoke("LoadGameLevel", 0.5f);
}

// The scene name is the plain number after "Level", without padding: 7 opens "Level7" and 12 opens
// "Level12".
void ButtonCanvasEvents::LoadGameLevel() { Loading::openScene("Level" + std::to_string(levelToLoad_)); }

// Does the same as the level selection's operation below; the two names let each page's button
// keep its own binding.
void ButtonCanvasEvents::LoadEnergyBarInGunSelection() { showRefillPopUp(); }

void ButtonCanvasEvents::LoadEnergyBarInLevelSelection() { showRefillPopUp(); }

// ---- the pages the buttons load ------------------------------------------------------------

void ButtonCanvasEvents::OnLoadMenu() { SceneManager::loadScene("Menu"); }

// Reached from the gun shop's back button and from LoadGame when no valid level is chosen.
void ButtonCanvasEvents::OnLoadLevelSelection() { SceneManager::loadScene("LevelSelection"); }

void ButtonCanvasEvents::OnLoadSettings() { SceneManager::loadScene("Settings"); }

void ButtonCanvasEvents::OnLoadStore() { SceneManager::loadScene("Store"); }

}  // namespace vt
