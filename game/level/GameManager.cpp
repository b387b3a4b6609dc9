/*
 * Drives a level from its intro to its end. awake() resets counters and fills in the texts,
 * start() publishes _instance and hides the HUD, and one of the Continue methods shows the HUD and
 * hands over the aiming. Kills then pass through CheckTargets(), which sends the helicopter on
 * after a cleared area and, at the last one, leads to OnLevelTargetsDone(); GameOver() is the
 * other way out. The static flags isLevelComplete and isLevelFailed let only the first of these
 * two endings take effect. Delayed steps are scheduled by method name with invoke().
 */
#include "game/level/GameManager.h"

#include "game/level/CameraShakeNew.h"
#include "game/level/HUD.h"
#include "game/level/HelicopterManager.h"
#include "game/level/LevelSetUp.h"
#include "game/level/PlayerControls.h"
#include "game/level/TextTyper.h"
#include "game/shell/Visibility.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/shell/Loading.h"
#include "game/shell/ObjectRotateTo.h"
#include "platform/anim/Anim.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "promo/AdManager.h"

namespace vt {

// The op list includes the methods that invoke() names as strings below, such as ShowDetailText
// and CallLevelFail, so a renamed method has to change here and at its invoke() call together.
void GameManager::reflect(Reflector<GameManager>& r) {
    r.field("currentLevel", &GameManager::currentLevel);
    r.field("playerHealth", &GameManager::playerHealth);
    r.field("allTargetsList", &GameManager::allTargetsList);
    r.field("currentArea", &GameManager::currentArea);
    r.field("mainHelicopter", &GameManager::mainHelicopter);
    r.field("fanTop", &GameManager::fanTop);
    r.field("fanBehind", &GameManager::fanBehind);
    r.field("interior", &GameManager::interior);
    r.field("mainPlayer", &GameManager::mainPlayer);
    r.field("fadeBg", &GameManager::fadeBg);
    r.field("victoryAnimation", &GameManager::victoryAnimation);
    r.field("_hud", &GameManager::_hud);
    r.field("allPlayerGuns", &GameManager::allPlayerGuns);
    r.field("firstZoomCheck", &GameManager::firstZoomCheck);
    r.field("firstShotCheck", &GameManager::firstShotCheck);
    r.field("launcherHelp", &GameManager::launcherHelp);
    r.field("levelIntroObjects", &GameManager::levelIntroObjects);
    r.field("levelIntroObjects2", &GameManager::levelIntroObjects2);
    r.field("level4Popup", &GameManager::level4Popup);
    r.field("levelIntroImage", &GameManager::levelIntroImage);
    r.field("levelNameText", &GameManager::levelNameText);
    r.field("levelIntroText", &GameManager::levelIntroText);
    r.field("levelIntroImage2", &GameManager::levelIntroImage2);
    r.field("levelIntroText2", &GameManager::levelIntroText2);
    r.field("ContinueGameBtn", &GameManager::ContinueGameBtn);
    r.field("ContinueTutorialBtn", &GameManager::ContinueTutorialBtn);
    r.field("level3HelpObjects", &GameManager::level3HelpObjects);
    r.field("numberOfBulletsObj", &GameManager::numberOfBulletsObj);
    r.field("healthObj", &GameManager::healthObj);
    r.field("reloadImage", &GameManager::reloadImage);
    r.field("tutorialLevelCompletePopup1", &GameManager::tutorialLevelCompletePopup1);
    r.field("tutorialLevelCompletePopup2", &GameManager::tutorialLevelCompletePopup2);
    r.field("helpDone", &GameManager::helpDone);
    r.field("winRandomAnim", &GameManager::winRandomAnim);

    r.statics("_instance", &_instance);
    r.statics("EnemyCount", &EnemyCount);
    r.statics("enemiesKilled", &enemiesKilled);
    r.statics("headShot", &headShot);
    r.statics("levelReward", &levelReward);
    r.statics("sendAlert", &sendAlert);
    r.statics("isLevelComplete", &isLevelComplete);
    r.statics("isLevelFailed", &isLevelFailed);
    r.statics("PlayerHurtValueForEnemies", &PlayerHurtValueForEnemies);
    r.statics("currentGunDecrementPower", &currentGunDecrementPower);
    r.statics("currentGunDecrementFactor", &currentGunDecrementFactor);
    r.statics("currentEnemyHealth", &currentEnemyHealth);

    r.op("CheckTargets", &GameManager::CheckTargets);
    r.op("GameOver", &GameManager::GameOver);
    r.op("ActivateHelicopterWayPoints", &GameManager::ActivateHelicopterWayPoints);
    r.op("DisableControls", &GameManager::DisableControls);
    r.op("EnableControl", &GameManager::EnableControl);
    r.op("DisableControlSwipe", &GameManager::DisableControlSwipe);
    r.op("OnLevelTargetsDone", &GameManager::OnLevelTargetsDone);
    r.op("ChangeCamera", &GameManager::ChangeCamera);
    r.op("CallLevelComplete", &GameManager::CallLevelComplete);
    r.op("CallLevelFail", &GameManager::CallLevelFail);
    r.op("ContinueGame", &GameManager::ContinueGame);
    r.op("ContinueGameAfterTutoril", &GameManager::ContinueGameAfterTutoril);
    r.op("ContinueLauncherTutorial", &GameManager::ContinueLauncherTutorial);
    r.op("ContinueGameAfterIntroducing", &GameManager::ContinueGameAfterIntroducing);
    r.op("ConrinueLevel4", &GameManager::ConrinueLevel4);
    r.op("EnableContinueButton", &GameManager::EnableContinueButton);
    r.op("ShowBulletHelp", &GameManager::ShowBulletHelp);
    r.op("ShowHealthTutorial", &GameManager::ShowHealthTutorial);
    r.op("DisableAllHelps", &GameManager::DisableAllHelps);
    r.op("CallVictoryAnimation", &GameManager::CallVictoryAnimation);
    r.op("FadeInImages2", &GameManager::FadeInImages2);
    r.op("FadeOutImages", &GameManager::FadeOutImages);
    r.op("LoadTutorial2", &GameManager::LoadTutorial2);
    r.op("LevelSelectionAfterTutorial", &GameManager::LevelSelectionAfterTutorial);
    r.op("Dummy_LC", &GameManager::Dummy_LC);
    r.op("ShowDetailText", &GameManager::ShowDetailText);
}

namespace {

// Accepts null so that callers can pass a getComponent() result or an unset reference straight in.
template <class T> void setSwitchedOn(T* component, bool on) {
    if (component) component->setEnabled(on);
}

// Player controls (swipe aiming, zoom, aim probe) are switched through their own switchControl(),
// not through setEnabled() as plain components are.
void switchPlayerControl(PlayerControl* control, bool on) {
    if (control) control->switchControl(on);
}

void fadeGraphic(Graphic* graphic, float alpha, float seconds) {
    if (graphic) graphic->crossFadeAlpha(alpha, seconds, false);
}

// Turns on the typing of a text, which takes the text as it stands then.
void startTyping(Text* text) {
    if (!text) return;
    if (auto* typer = text->getComponent<TextTyper>()) typer->setEnabled(true);
}

// HUD sets _instance in its own start(), so during the intro, while the HUD object is still
// hidden, it may be unset. The search below the HUD object, inactive children included, covers
// that time.
HUD* hudOf(const Ref<GameObject>& hudObject) {
    if (HUD::_instance) return HUD::_instance.get();
    return hudObject ? hudObject->getComponentInChildren<HUD>(true) : nullptr;
}

// Looked up by tag on every call and not cached; null when no object carries the tag, which
// callers have to check.
Transform* mainCamera() {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    return cam ? &cam->transform() : nullptr;
}

}  // namespace

bool GameManager::isTutorialScene() const { return isTutorial(SceneManager::activeSceneName()); }

// ---- set-up and start -------------------------------------------------------

void GameManager::awake() {
    // These counters are static and outlive a scene load, so each level has to clear them itself.
    // EnemyCount and the end flags follow in start().
    enemiesKilled = 0;
    headShot = 0;
    levelReward = 0;
    currentLevel = LevelSelection::selectedLevel;
    // With an empty list, area 1 is already past the end, so CheckTargets() returns before it
    // compares a single kill.
    if (allTargetsList.empty())
        Log::error("GameManager on '{}': allTargetsList is empty, so no area has a target and the level can never be won",
                   gameObject().path());
    // Must come before startIntro(), which starts the typing with the text as it stands and looks
    // at the title to decide when the detail text may follow.
    applyLevelSetUp();
    startIntro();
    if (isTutorialScene()) DisableControlSwipe();
    Log::info("level {} set up: \"{}\"", currentLevel, levelNameText ? levelNameText->text : std::string());
}

// Applies the level's own set-up first and the tutorial texts second, so in a tutorial scene the
// tutorial's title and intro win. A level without a set-up entry keeps the texts placed in the
// scene and the hurt value already in force.
void GameManager::applyLevelSetUp() {
    if (const auto setUp = levelSetUpFor(currentLevel)) {
        if (setUp->title && levelNameText) levelNameText->text = *setUp->title;
        if (levelIntroText) levelIntroText->text = setUp->introText;
        PlayerHurtValueForEnemies = setUp->hurtPerEnemyShot;
        // The weapon change stays hidden on the first two levels until the
        // player has found the launcher once.
        if ((currentLevel == 1 || currentLevel == 2) && keys::onTimeLauncer.get() == 0)
            if (HUD* hud = hudOf(_hud)) setSwitchedOn(hud->gunChangeButton.get(), false);
    }
    // Chosen by scene name, not by level number. The second panel's text is replaced only when the
    // entry has one.
    if (const auto texts = tutorialTextsFor(SceneManager::activeSceneName())) {
        if (levelNameText) levelNameText->text = texts->title;
        if (levelIntroText) levelIntroText->text = texts->introText;
        if (texts->introText2 && levelIntroText2) levelIntroText2->text = *texts->introText2;
    }
}

// Brings in the image and title first and holds the intro text back, transparent, until
// ShowDetailText().
void GameManager::startIntro() {
    fadeGraphic(levelIntroImage.get(), 0, 0.01f);
    fadeGraphic(levelIntroText.get(), 0, 0.01f);
    // Stays hidden until EnableContinueButton() shows it, so the player cannot leave the panel
    // from the first moment.
    setShown(ContinueGameBtn, false);

    fadeGraphic(levelIntroImage.get(), 1, 1);
    startTyping(levelNameText.get());
    // The title gets 2.5 seconds to type itself out; without a title there is nothing to wait for
    // and the detail text starts at once.
    if (!levelNameText || levelNameText->text.empty()) ShowDetailText();
    else invoke("ShowDetailText", 2.5f);
}

void GameManager::ShowDetailText() {
    startTyping(levelIntroText.get());
    fadeGraphic(levelIntroText.get(), 1, 1);
}

// Publishes the controller only here, so code that runs before this start() may still find
// _instance null. currentArea 0 means that no area has been reached, and CheckTargets() ignores
// kills until it is raised.
void GameManager::start() {
    _instance = this;
    playerHealth = 100;
    EnemyCount = 0;
    currentArea = 0;
    setShown(fadeBg, false);
    sendAlert = false;
    isLevelComplete = false;
    isLevelFailed = false;
    showHud(false);
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::InGame, LevelSelection::selectedLevel, 0);
    else Log::warn("no ad scheduler in this run; the level's page report is skipped");
}

// ---- areas and completion ---------------------------------------------------

void GameManager::CheckTargets() {
    // A kill before the first arrival (or past the areas the scene lists)
    // has no area target to count towards.
    if (currentArea < 1) return;
    // Areas count from 1, so currentArea equal to the list's size is still valid: with three
    // targets, area 3 is the last and area 4 stops here.
    if (currentArea > static_cast<int>(allTargetsList.size())) {
        Log::warn("kill counted in area {}, but allTargetsList has only {} areas", currentArea, allTargetsList.size());
        return;
    }
    // Area 1 reads index 0; with targets {4, 6}, area 2 needs 6 kills.
    const int target = allTargetsList[static_cast<size_t>(currentArea - 1)];
    Log::info("area {}: {} of {} kills ({} in the level, {} coins)", currentArea, EnemyCount, target, enemiesKilled, levelReward);
    // A count above the target passes too, so two kills added before one check cannot step over
    // it.
    if (EnemyCount < target) return;

    Log::info("target completed in current area {}", currentArea);
    // The count belongs to one area and restarts at once, while enemiesKilled goes on for the
    // whole level. currentArea itself is not changed here.
    EnemyCount = 0;
    invoke("ActivateHelicopterWayPoints", 1.f);
    // Comes one second after the route has been switched on, so ShowBulletHelp() halts a
    // helicopter that is already released. helpDone, set in DisableAllHelps(), keeps the help from
    // returning after later areas.
    if (SceneManager::activeSceneName() == kTutorial2Scene && !helpDone) invoke("ShowBulletHelp", 2.f);
    if (currentArea >= static_cast<int>(allTargetsList.size())) {
        // The rate offer may call back after this method has returned, so the callback holds a Ref
        // and tests it instead of relying on a bare this.
        const Ref<GameManager> self(this);
        const auto done = [self] {
            if (self) self->OnLevelTargetsDone();
        };
        if (AdManager::instance) {
            AdManager::instance->ShowRatePopWithCallback(LevelSelection::selectedLevel, done);
        } else {
            // The level has to end without the scheduler as well, so the callback is run directly.
            Log::warn("no ad scheduler in this run; completing the level without the rate offer");
            done();
        }
    }
}

// Switching the component on is what sets the route going again; DisableControls() and
// ShowBulletHelp() switch the same component off.
void GameManager::ActivateHelicopterWayPoints() {
    if (mainHelicopter) setSwitchedOn(mainHelicopter->getComponent<HelicopterManager>(), true);
}

void GameManager::OnLevelTargetsDone() {
    // One level ends once: a second rate callback, or one after a defeat,
    // would pay energy and unlock twice.
    if (isLevelComplete || isLevelFailed) {
        Log::warn("level already {}; completion ignored", isLevelComplete ? "complete" : "lost");
        return;
    }
    // Energy, tutorial mark and unlock are stored right away; only the show is delayed. The camera
    // changes after 3 seconds and the completion step follows at 5, which leaves the victory shot
    // 2 seconds.
    Log::info("level completed");
    showHud(false);
    stopPlayerFire();
    DisableControls();
    wallet::credit(keys::NoOfEnergies, 1);
    // From here on GameOver() returns at once, so a hit during the victory shot cannot turn the
    // win into a defeat.
    isLevelComplete = true;
    if (SceneManager::activeSceneName() == kTutorial2Scene) keys::playedTutorial.set(1);
    unlockNextLevel();
    Log::info(" total levels unlocked {}", keys::unlockLevels.get());
    invoke("ChangeCamera", 3.f);
    invoke("CallLevelComplete", 5.f);
}

void GameManager::unlockNextLevel() {
    if (isTutorialScene()) return;
    // Only the newest unlocked level moves the limit: with 5 unlocked, winning level 5 stores 6,
    // while replaying level 3 leaves 5 in place.
    if (LevelSelection::selectedLevel >= keys::unlockLevels.get()) keys::unlockLevels.set(LevelSelection::selectedLevel + 1);
}

void GameManager::ChangeCamera() {
    outsideView();
    // Only a draw of 1 selects 25; any other draw selects 26. The draw is kept in the field, where
    // other code can read it.
    winRandomAnim = Random::range(0, 3);
    setPlayerCount(winRandomAnim == 1 ? 25 : 26);
    victoryCameraTweens();
}

// Won or lost, the rotors turn, the cabin shows and the camera draws back.
void GameManager::outsideView() {
    startRotors();
    setShown(interior, true);
    if (Transform* cam = mainCamera())
        if (auto* zoom = cam->gameObject().getComponent<CameraZoom>()) zoom->ZoomOut();
}

// Shared by victory and defeat. The move takes 6 seconds, but outside the tutorials the next scene
// is requested 2 seconds after it starts on a win, and 4 after a defeat. The easing makes up for
// this: easeOutExpo has covered about 90 percent of the way after 2 of the 6 seconds. Positions
// and angles are local, so they are relative to the camera's parent.
void GameManager::victoryCameraTweens() {
    Transform* cam = mainCamera();
    if (!cam) return;
    Tween::moveTo(cam->gameObject(), tweenArgs().position({0, 0, 5.75f}).time(6).ease("easeOutExpo").local(true));
    Tween::rotateTo(cam->gameObject(), tweenArgs().rotation({357, 205.46f, 0}).time(2).ease("easeOutExpo").local(true));
}

void GameManager::startRotors() {
    for (const Ref<GameObject>& fan : {fanTop, fanBehind})
        if (fan) setSwitchedOn(fan->getComponent<ObjectRotateTo>(), true);
}

// The pose is chosen by the animator's playerCount integer: 25 or 26 after a win, 27 after a
// defeat.
void GameManager::setPlayerCount(int value) {
    if (!mainPlayer) return;
    if (auto* animator = mainPlayer->getComponent<Animator>()) animator->setInteger("playerCount", value);
}

// A tutorial stays in its scene and ends with a popup, so everything that still reacts to the
// player has to be switched off by hand. Any other level leaves for the completion page.
void GameManager::CallLevelComplete() {
    if (isTutorialScene()) {
        DisableControlSwipe();
        if (mainHelicopter) setSwitchedOn(mainHelicopter->getComponent<HelicopterManager>(), false);
        setShown(victoryAnimation, false);
        DisableControls();
        if (allPlayerGuns)
            switchPlayerControl(allPlayerGuns->getComponentInChildren<AimProbe>(true), false);
        // Aim probes are looked for under the guns and under the player, inactive objects
        // included, since either may hold one.
        if (mainPlayer) switchPlayerControl(mainPlayer->getComponentInChildren<AimProbe>(true), false);
        // Any tutorial scene other than the first gets the second popup.
        if (SceneManager::activeSceneName() == kTutorial1Scene) setShown(tutorialLevelCompletePopup1, true);
        else setShown(tutorialLevelCompletePopup2, true);
        return;
    }
    // The last level pays its reward and stars on the completion page like
    // every other; that page's Next then leads to the menu.
    SceneManager::loadScene("LevelCompleted");
}

// ---- defeat -----------------------------------------------------------------

void GameManager::GameOver() {
    // HurtPlayer() calls this for every hit that leaves health at or below zero, so repeats are
    // normal and must not schedule the defeat again.
    if (isLevelFailed || isLevelComplete) return;
    HelicopterManager* route = mainHelicopter ? mainHelicopter->getComponent<HelicopterManager>() : nullptr;
    // Falls back to the published route when the helicopter reference is unset or carries no route
    // component, so that the areas can still be hidden.
    if (!route) route = HelicopterManager::_instance.get();
    if (route)
        for (const Ref<GameObject>& areaObject : route->totalAreas) setShown(areaObject, false);
    isLevelFailed = true;
    showHud(false);
    if (HUD* hud = hudOf(_hud))
        for (const Ref<GameObject>& cursor : {hud->cursor1, hud->cursor2, hud->cursor3}) setShown(cursor, false);
    stopPlayerFire();
    DisableControls();
    setPlayerCount(27);
    // Unlike a victory, which waits 3 seconds, the camera starts moving at once. DisableControls()
    // has to run before this, because it switches off the shake and zoom that act on the same
    // camera.
    victoryCameraTweens();
    invoke("CallLevelFail", 4.f);
    outsideView();
    Log::info("level {} lost", currentLevel);
}

void GameManager::stopPlayerFire() {
    if (allPlayerGuns)
        if (auto* guns = allPlayerGuns->getComponent<WeaponSet>()) guns->StopShoot();
}

void GameManager::CallLevelFail() { SceneManager::loadScene("LevelFailed"); }

// ---- controls -----------------------------------------------------------------

void GameManager::DisableControls() {
    // EnableControl() is not the reverse of this method: it gives back the swipe aiming only,
    // while the route, the shake and the zoom stay off until something else switches them on.
    if (mainHelicopter) setSwitchedOn(mainHelicopter->getComponent<HelicopterManager>(), false);
    DisableControlSwipe();
    if (Transform* cam = mainCamera()) {
        // An enabled shake writes the camera's rest position on every update, even when no shake
        // is running, and would pull the camera back from the end-of-level tweens.
        setSwitchedOn(cam->gameObject().getComponent<CameraShakeNew>(), false);
        switchPlayerControl(cam->gameObject().getComponent<CameraZoom>(), false);
    }
}

// Static so that a page can call it without knowing whether a level is running; without one it
// does nothing.
void GameManager::switchSwipeAiming(bool on) {
    GameManager* level = _instance.get();
    if (!level) return;
    if (on) level->EnableControl();
    else level->DisableControlSwipe();
}

void GameManager::EnableControl() {
    // The search includes inactive children, so aiming is found even when its object is hidden.
    if (mainHelicopter) switchPlayerControl(mainHelicopter->getComponentInChildren<SwipeAiming>(true), true);
}

void GameManager::DisableControlSwipe() {
    if (mainHelicopter) switchPlayerControl(mainHelicopter->getComponentInChildren<SwipeAiming>(true), false);
}

// ---- intro panels -------------------------------------------------------------

void GameManager::showHud(bool on) { setShown(_hud, on); }

// Switches off the three images only; their game objects stay active.
void GameManager::hideHudButtonImages() {
    HUD* hud = hudOf(_hud);
    if (!hud) return;
    setSwitchedOn(hud->shootButton.get(), false);
    setSwitchedOn(hud->zoomBtn.get(), false);
    setSwitchedOn(hud->gunChangeButton.get(), false);
}

void GameManager::clearBlood() {
    if (HUD* hud = hudOf(_hud)) hud->ClearBlood();
}

// Callers show the HUD first, then hand over the aiming and start with a clear screen.
void GameManager::startPlay() {
    EnableControl();
    clearBlood();
}

// Closes the first panel and picks what follows; the first matching test wins. The first tutorial
// and levels 2 and 3 get the second panel, the second tutorial starts play without the button
// images, level 4 gets its popup, and any other level starts directly. The panel and popup
// branches leave the HUD hidden, and their own Continue methods show it.
void GameManager::ContinueGame() {
    setShown(levelIntroObjects, false);
    const std::string scene = SceneManager::activeSceneName();
    const auto showSecondPanel = [this] {
        setShown(levelIntroObjects2, true);
        startTyping(levelIntroText2.get());
    };
    if (scene == kTutorial1Scene || currentLevel == 2) {
        showSecondPanel();
        return;
    }
    if (scene == kTutorial2Scene) {
        showHud(true);
        hideHudButtonImages();
        startPlay();
        return;
    }
    if (currentLevel == 4) {
        setShown(level4Popup, true);
        // Slides the popup from wherever the scene has placed it to the centre of its parent.
        if (level4Popup)
            Tween::moveTo(*level4Popup, tweenArgs().position({0, 0, 0}).time(1).ease("easeOutExpo").local(true));
        return;
    }
    if (currentLevel == 3) {  // the launcher is introduced on the second panel
        showSecondPanel();
        return;
    }
    showHud(true);
    startPlay();
}

void GameManager::ContinueGameAfterTutoril() {
    setShown(levelIntroObjects2, false);
    showHud(true);
    hideHudButtonImages();
    // This path does not use startPlay(): the aim probe's CheckControls() takes the place of
    // EnableControl().
    AimProbe* probe = mainPlayer ? mainPlayer->getComponentInChildren<AimProbe>(true) : nullptr;
    if (probe) probe->CheckControls();
    clearBlood();
}

void GameManager::ContinueLauncherTutorial() {
    const int launcherSeen = keys::onTimeLauncer.get();
    setShown(levelIntroObjects2, false);
    showHud(true);
    startPlay();
    // The launcher help is for players whose launcher key is still 0; others are already playing
    // at this point.
    if (launcherSeen != 0) return;
    if (HUD* hud = hudOf(_hud)) {
        // Here the images stay enabled and lose only their raycastTarget, unlike in
        // hideHudButtonImages(). The weapon change button is left as it is.
        if (hud->shootButton) hud->shootButton->raycastTarget = false;
        if (hud->zoomBtn) hud->zoomBtn->raycastTarget = false;
    }
    setShown(level3HelpObjects, true);
}

void GameManager::ContinueGameAfterIntroducing() {
    setShown(levelIntroObjects2, false);
    showHud(true);
    startPlay();
}

void GameManager::ConrinueLevel4() {
    setShown(level4Popup, false);
    showHud(true);
    startPlay();
}

void GameManager::EnableContinueButton() { setShown(ContinueGameBtn, true); }

// ---- tutorial helps and other scene-bound operations ------------------------

void GameManager::ShowBulletHelp() {
    // Holds the route and the aiming while the help is up; DisableAllHelps() releases both.
    setShown(numberOfBulletsObj, true);
    if (mainHelicopter) setSwitchedOn(mainHelicopter->getComponent<HelicopterManager>(), false);
    DisableControlSwipe();
}

void GameManager::ShowHealthTutorial() {
    // Drops any scheduled call of this same method, so that the help is not opened again after a
    // direct call.
    cancelInvoke("ShowHealthTutorial");
    setShown(numberOfBulletsObj, false);
    setShown(healthObj, true);
}

void GameManager::DisableAllHelps() {
    // Undoes ShowBulletHelp() and closes whichever help is open, so it serves both the bullet and
    // the health step.
    if (mainHelicopter) setSwitchedOn(mainHelicopter->getComponent<HelicopterManager>(), true);
    EnableControl();
    helpDone = true;
    setShown(numberOfBulletsObj, false);
    setShown(healthObj, false);
}

void GameManager::CallVictoryAnimation() {
    // In the tutorials CallLevelComplete() hides this object again before it shows the popup.
    setShown(victoryAnimation, true);
    setShown(fadeBg, true);
}

void GameManager::FadeInImages2() {
    fadeGraphic(levelIntroImage2.get(), 1, 1);
    fadeGraphic(levelIntroText2.get(), 1, 1);
}

// Takes back what the intro faded in, except for the title, which is not faded here.
void GameManager::FadeOutImages() {
    fadeGraphic(levelIntroImage.get(), 0, 1);
    fadeGraphic(levelIntroText.get(), 0, 1);
}

void GameManager::LoadTutorial2() { Loading::openScene(std::string(kTutorial2Scene)); }

void GameManager::LevelSelectionAfterTutorial() { SceneManager::loadScene("TutorialLevelComplete"); }

void GameManager::Dummy_LC() {
    // Goes straight to the completion page: the unlock is stored, but no energy is paid,
    // isLevelComplete is not set and there is no victory shot.
    unlockNextLevel();
    SceneManager::loadScene("LevelCompleted");
}

}  // namespace vt
