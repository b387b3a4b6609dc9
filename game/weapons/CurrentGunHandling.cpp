/*
 * Keeps track of which gun is in the player's hands and makes the scene objects, HUD and gunner's
 * pose follow it. awake chooses the gun and shows its object; start then sets up the HUD, partly
 * through delayed calls. Shoot and StopShoot only switch the `shooting` flag and the pose, while
 * update passes the held trigger to the Gun each frame. ChangeGun moves between the default gun
 * and the launcher as long as `canChange` holds. A dry launcher ends that through DisableLauncher,
 * and EnableGuns completes the return a second later.
 */
#include "game/weapons/CurrentGunHandling.h"

#include <climits>
#include <string>

#include "game/enemies/SceneSound.h"
#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/HelicopterManager.h"
#include "game/level/LevelSetUp.h"
#include "game/shell/Visibility.h"
#include "game/progress/PrefKeys.h"
#include "game/weapons/BulletPointRayCast.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunStats.h"
#include "game/weapons/WeaponSupport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"

namespace vt {

void CurrentGunHandling::reflect(Reflector<CurrentGunHandling>& r) {
    r.field("currentGun", &CurrentGunHandling::currentGun);
    r.field("selectedGun", &CurrentGunHandling::selectedGun);
    r.field("defaultGun", &CurrentGunHandling::defaultGun);
    r.field("guns", &CurrentGunHandling::guns);
    r.field("totalGunBullets", &CurrentGunHandling::totalGunBullets);
    r.field("totalLauncerBullets", &CurrentGunHandling::totalLauncerBullets);
    r.field("shooting", &CurrentGunHandling::shooting);
    r.field("canChange", &CurrentGunHandling::canChange);
    r.op("Shoot", &CurrentGunHandling::Shoot);
    r.op("StopShoot", &CurrentGunHandling::StopShoot);
    r.op("ChangeGun", &CurrentGunHandling::ChangeGun);
    r.op("DisableLauncher", &CurrentGunHandling::DisableLauncher);
    r.op("EnableGuns", &CurrentGunHandling::EnableGuns);
    r.op("checkCurrentGun", &CurrentGunHandling::checkCurrentGun);
    r.op("SwitchCurrentGunFeautures", &CurrentGunHandling::SwitchCurrentGunFeautures);
    r.op("ShowGunCounter", &CurrentGunHandling::ShowGunCounter);
}

namespace {

// Each fire pose is its rest pose plus one; rifles have none, so Shoot leaves their pose alone.
// Gun.cpp writes 0 and 20 as plain numbers after a bolt, so a change here must be made there too.
constexpr int kRiflePose = 0, kLauncherPose = 10, kLauncherFirePose = 11, kChainGunPose = 20, kChainGunFirePose = 21;

// The pose of a gun held at rest.
int restPoseOf(int gun) {
    if (guns::isLauncher(gun)) return kLauncherPose;
    if (guns::isChainGun(gun)) return kChainGunPose;
    return kRiflePose;
}

void setSprite(const Ref<Image>& image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

void takeTouches(const Ref<Image>& button) {
    if (button) button->raycastTarget = true;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------

int CurrentGunHandling::storedGun() {
    const std::string& key = keys::currentGunSelected.name;
    if (!Prefs::hasKey(key)) return 0;  // nothing bought yet: the starting rifle
    // A value that is not a whole number reads as the default.
    const int stored = Prefs::getInt(key, INT_MIN);
    // The launcher is refused although its number is valid: it is reached through ChangeGun, and
    // as defaultGun it would leave nothing to return to.
    if (guns::valid(stored) && !guns::isLauncher(stored)) return stored;
    const std::string what = stored == INT_MIN ? "a value that is not a gun number" : std::to_string(stored);
    Log::warn("stored \"{}\" holds {}, which is not a gun that can be equipped (0-4, 6-8); equipping gun 0", key, what);
    return 0;
}

void CurrentGunHandling::awake() {
    // A wrong count only warns, since gunAt and activateOnly check their index against the real
    // size.
    if (guns.size() != static_cast<size_t>(guns::kCount))
        Log::warn("weapon set on '{}' has {} gun objects, expects {}", gameObject().path(), guns.size(), guns::kCount);
    for (const Ref<GameObject>& gun : guns) setShown(gun, false);
    // The tutorials ignore the stored choice and start with gun 0.
    const int gun = isTutorial(SceneManager::activeSceneName()) ? 0 : storedGun();
    selectedGun = defaultGun = gun;
    if (!gunAt(gun)) Log::error("weapon set on '{}': gun {} has no object with a Gun", gameObject().path(), gun);
    activateOnly(gun);
    assignBullets();
}

void CurrentGunHandling::assignBullets() {
    const auto stats = guns::stats(selectedGun);
    // Without stats, as for the launcher, both totals stay put, so totalGunBullets still describes
    // the default gun.
    if (!stats) return;
    totalGunBullets = stats->clipSize;
    totalLauncerBullets = guns::kLauncherRockets;
}

void CurrentGunHandling::SwitchCurrentGunFeautures() { assignBullets(); }

void CurrentGunHandling::start() {
    showGunPictures(guns::isLauncher(selectedGun));
    shooting = false;
    invoke("checkCurrentGun", 0.1f);
    // Must come after Gun::LoadCurrentGunValues, which fills Clip 0.01 s after the gun's own
    // start; earlier, the counter would show the scene's value.
    invoke("ShowGunCounter", 0.2f);
    canChange = true;
}

void CurrentGunHandling::ShowGunCounter() { weapons::writeCounter(clipOf(selectedGun), totalGunBullets); }

// ---- firing ---------------------------------------------------------------------------

void CurrentGunHandling::Shoot() {
    firstShotHelps();
    if (guns::isLauncher(selectedGun)) weapons::setPlayerCount(kLauncherFirePose);
    else if (guns::isChainGun(selectedGun)) weapons::setPlayerCount(kChainGunFirePose);
    // No bullet leaves here. update reads the desktop buttons before it tests this flag, so a
    // desktop press reaches the gun in the same frame.
    shooting = true;
}

// The tutorials wait for the first shot (in the second one, a zoomed shot:
// it only lets the player fire while zoomed) before the zoom button works again.
void CurrentGunHandling::firstShotHelps() const {
    GameManager* level = GameManager::_instance.get();
    if (!level) return;
    const std::string scene = SceneManager::activeSceneName();
    bool* done = scene == kTutorial1Scene ? &level->firstShotCheck
                 : scene == kTutorial2Scene ? &level->firstZoomCheck
                                            : nullptr;
    // Outside the two tutorials `done` is null; inside them the flag lets the rest run once.
    if (!done || *done) return;
    *done = true;
    BulletPointRayCast* probe = level->mainPlayer ? level->mainPlayer->getComponentInChildren<BulletPointRayCast>(true) : nullptr;
    if (!probe) probe = findObjectOfType<BulletPointRayCast>();
    if (probe) setShown(probe->shootHelp, false);
    // Undoes CamZoom::leaveTutorialZoomHelp, which stopped the zoom button taking touches.
    if (HUD* hud = HUD::ofLevel()) takeTouches(hud->zoomBtn);
}

void CurrentGunHandling::update() {
    readDesktopButtons();
    if (shooting) fireHeldStep();
}

void CurrentGunHandling::readDesktopButtons() {
    HUD* hud = HUD::ofLevel();
    if (!hud) return;
    if (Input::getKeyDown("fire") && weapons::takesPresses(hud->shootButton)) Shoot();
    // Unlike the presses, the release does not ask whether the button takes presses; otherwise a
    // button blocked while held would leave the gun firing.
    if (Input::getKeyUp("fire") && shooting) StopShoot();
    if (Input::getKeyDown("weapon") && weapons::takesPresses(hud->gunChangeButton)) ChangeGun();
}

void CurrentGunHandling::fireHeldStep() {
    if (weapons::playerInState("Player_reload")) return;
    // A spent launcher waits its second before the default gun comes back;
    // its bolt has refilled it meanwhile, but its rockets are over.
    const bool launcherSpent = guns::isLauncher(selectedGun) && !canChange;
    // Called every frame, but Gun::Shoot sets the pace: with a FireRate of 0.25 and frames 0.1 s
    // apart, the next bullet comes on the third frame, at 0.3 s.
    if (Gun* gun = gunAt(selectedGun); gun && !launcherSpent) {
        gun->Shoot();
        if (gun->GunMuzzle && !gun->GunMuzzle->activeSelf()) gun->GunMuzzle->setActive(true);
    }
    // Holding fire is enough to raise the alert, even when the gun held its shot back this frame.
    alertEnemiesInArea();
}

// The route clears sendAlert on every arrival, so this sounds once per area.
void CurrentGunHandling::alertEnemiesInArea() const {
    const HelicopterManager* route = HelicopterManager::_instance.get();
    if (!route || !route->reachedInArea) return;
    // The sound must be decided before the flag is set below, or it would never play.
    if (!GameManager::sendAlert) playSceneSound("enemyAlertSound");
    GameManager::sendAlert = true;
}

void CurrentGunHandling::StopShoot() {
    // The pose follows selectedGun, so a release during a spent launcher's last second still gives
    // the launcher's rest pose.
    weapons::setPlayerCount(restPoseOf(selectedGun));
    shooting = false;
    const Gun* gun = gunAt(selectedGun);
    if (gun && gun->GunMuzzle && gun->GunMuzzle->activeSelf()) gun->GunMuzzle->setActive(false);
}

// ---- swapping ---------------------------------------------------------------------------

void CurrentGunHandling::ChangeGun() {
    launcherHelpOnLevel3();
    // A press in any state but the idle ones is ignored, so a gun is not swapped in mid-shot or
    // mid-reload. Once canChange is false neither branch runs, and EnableGuns alone brings the
    // default gun back.
    const bool atRest = weapons::playerInState("Player_Idle") || weapons::playerInState("Player_Chain_Idle");
    if (!guns::isLauncher(selectedGun) && atRest && canChange) {
        takeLauncher();
    } else if (weapons::playerInState("Player_rocket_idle") && canChange) {
        returnFromLauncher();
    }
}

void CurrentGunHandling::launcherHelpOnLevel3() const {
    GameManager* level = GameManager::_instance.get();
    // Runs on any press of the weapon button, even one that swaps nothing. launcherHelp stops a
    // repeat within this GameManager, and the stored key stops it in later plays.
    if (!level || level->currentLevel != 3 || level->launcherHelp || keys::onTimeLauncer.get() == 1) return;
    level->launcherHelp = true;
    if (HUD* hud = HUD::ofLevel()) {
        takeTouches(hud->shootButton);
        takeTouches(hud->zoomBtn);
    }
    setShown(level->level3HelpObjects, false);
    keys::onTimeLauncer.set(1);
}

void CurrentGunHandling::takeLauncher() {
    selectedGun = guns::kLauncher;
    activateOnly(guns::kLauncher);
    weapons::setPlayerCount(kLauncherPose);
    showGunPictures(true);
    showOnlyCursor(2);
    const Gun* launcher = gunAt(guns::kLauncher);
    // The launcher's counter shows AmmoIn, the rockets loaded, where the other guns show Clip;
    // Gun::writeCounter makes the same distinction.
    weapons::writeCounter(launcher ? launcher->AmmoIn : 0, totalLauncerBullets);
}

void CurrentGunHandling::returnFromLauncher() {
    Log::info("in condition 2 for gun+++ bullets over");
    // Set first, because the crosshair, pose, picture and counter below all read selectedGun.
    selectedGun = defaultGun;
    activateOnly(defaultGun);
    showDefaultGunCrosshairAndPose();
    showGunPictures(false);
    weapons::writeCounter(clipOf(selectedGun), totalGunBullets);
}

void CurrentGunHandling::DisableLauncher() {
    Log::info(" +++++++++disable ");
    invoke("EnableGuns", 1.f);
    showGunPictures(false);
    // Gun::runReady calls this with AmmoIn at 0 and tests Clip straight afterwards. With a
    // magazine of 30 it finds 30, takes the bolt path and leaves 29; at 0 it would start a reload
    // instead.
    if (Gun* launcher = gunAt(guns::kLauncher)) launcher->Clip = totalGunBullets;
    // Set back to true only in start, so the launcher stays away for the rest of the level.
    // Meanwhile it also keeps fireHeldStep from firing the refilled launcher.
    canChange = false;
}

void CurrentGunHandling::EnableGuns() {
    // With selectedGun off the launcher, fireHeldStep no longer counts it as spent, so a trigger
    // still held goes on with the default gun.
    selectedGun = defaultGun;
    showDefaultGunCrosshairAndPose();
    const Gun* gun = gunAt(selectedGun);
    if (gun) weapons::writeCounter(gun->Clip, gun->ClipSize);
    activateOnly(selectedGun);
}

// ---- HUD and pose -----------------------------------------------------------------------

void CurrentGunHandling::checkCurrentGun() {
    // Cursor 2 belongs to the launcher, 3 to the chain guns and 1 to the rest.
    if (guns::isLauncher(selectedGun)) showOnlyCursor(2);
    else if (guns::isChainGun(selectedGun)) showOnlyCursor(3);
    else showOnlyCursor(1);
    weapons::setPlayerCount(restPoseOf(selectedGun));
}

void CurrentGunHandling::showDefaultGunCrosshairAndPose() const {
    // Has no launcher case, so selectedGun must already be the default gun.
    showOnlyCursor(guns::isChainGun(selectedGun) ? 3 : 1);
    weapons::setPlayerCount(guns::isChainGun(selectedGun) ? kChainGunPose : kRiflePose);
}

void CurrentGunHandling::showOnlyCursor(int cursor) const {
    HUD* hud = HUD::ofLevel();
    if (!hud) return;
    setShown(hud->cursor1, cursor == 1);
    setShown(hud->cursor2, cursor == 2);
    setShown(hud->cursor3, cursor == 3);
}

void CurrentGunHandling::showGunPictures(bool launcher) const {
    HUD* hud = HUD::ofLevel();
    if (!hud) return;
    setSprite(hud->shootButton, launcher ? hud->granadeShoot : hud->bulletShoot);
    setSprite(hud->weaponDisplay, launcher ? hud->launcherDisplay : hud->gunDisplay);
    // The weapon box draws its picture from children named after the
    // picture (the chain guns have one of their own where the box has it).
    if (!hud->weaponDisplay) return;
    const std::string& rifle = hud->gunDisplay;
    std::string picture = launcher ? hud->launcherDisplay : rifle;
    Transform& box = hud->weaponDisplay->transform();
    // If gunDisplay is "gunA", a chain gun uses the child "gunA_chaingun" where the box has one,
    // else "gunA".
    if (!launcher && guns::isChainGun(selectedGun) && box.find(rifle + "_chaingun")) picture = rifle + "_chaingun";
    // Names must match exactly; if no child matches, the box shows none of them.
    for (Transform* child : box.children()) child->gameObject().setActive(child->gameObject().name == picture);
}

// ---- guns ---------------------------------------------------------------------------------

Gun* CurrentGunHandling::gunAt(int index) const {
    if (index < 0 || index >= static_cast<int>(guns.size()) || !guns[static_cast<size_t>(index)]) return nullptr;
    return guns[static_cast<size_t>(index)]->getComponent<Gun>();
}

void CurrentGunHandling::activateOnly(int gun) {
    // An index outside the list hides every gun and shows none.
    for (size_t i = 0; i < guns.size(); ++i)
        if (static_cast<int>(i) != gun) setShown(guns[i], false);
    if (gun >= 0 && gun < static_cast<int>(guns.size())) setShown(guns[static_cast<size_t>(gun)], true);
}

int CurrentGunHandling::clipOf(int gun) const {
    const Gun* held = gunAt(gun);
    // A missing Gun counts as an empty magazine, so the counter reads 0.
    return held ? held->Clip : 0;
}

}  // namespace vt
