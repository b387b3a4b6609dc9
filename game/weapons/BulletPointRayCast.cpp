/*
 * Guides the player through the tutorial scenes. Every frame a ray from this object decides
 * whether the shoot or zoom button is enabled, until the GameManager has noted the shot being
 * taught. The help panels form a chain: CheckControls() shows the swipe help, a press on the left
 * half of the screen hands over the aim, ShowBulletsHelp() freezes the game, and the two close
 * operations lead through the health help back to play. The chain relies on `canStartHelp` and on
 * the global time scale.
 */
#include "game/weapons/BulletPointRayCast.h"

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/LevelSetUp.h"
#include "game/shell/Visibility.h"
#include "game/weapons/CamZoom.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/RotationController.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"

namespace vt {

void BulletPointRayCast::reflect(Reflector<BulletPointRayCast>& r) {
    r.field("Helicopter", &BulletPointRayCast::Helicopter);
    r.field("hud", &BulletPointRayCast::hud);
    r.field("swipeHelp", &BulletPointRayCast::swipeHelp);
    r.field("shootHelp", &BulletPointRayCast::shootHelp);
    r.field("zoomHelp", &BulletPointRayCast::zoomHelp);
    r.field("bulletsHelp", &BulletPointRayCast::bulletsHelp);
    r.field("healthHelp", &BulletPointRayCast::healthHelp);
    r.field("canStartHelp", &BulletPointRayCast::canStartHelp);
    r.op("CheckControls", &BulletPointRayCast::CheckControls);
    r.op("EnableControl", &BulletPointRayCast::EnableControl);
    r.op("DisableControl", &BulletPointRayCast::DisableControl);
    r.op("DisableButtons", &BulletPointRayCast::DisableButtons);
    r.op("ShowAfterShootHelp", &BulletPointRayCast::ShowAfterShootHelp);
    r.op("ShowBulletsHelp", &BulletPointRayCast::ShowBulletsHelp);
    r.op("CloseBulletHelp", &BulletPointRayCast::CloseBulletHelp);
    r.op("CloseHealthHelp", &BulletPointRayCast::CloseHealthHelp);
}

namespace {

constexpr float kBulletsHelpDelay = 2.f;

void setImageEnabled(const Ref<Image>& image, bool on) {
    if (image) image->setEnabled(on);
}

// Tests the object's own tag only and does not climb to its parents, so a collider has to carry
// "Enemy" or "Head" itself.
bool isEnemy(const GameObject& object) { return object.compareTag("Enemy") || object.compareTag("Head"); }

// Before the level controller has seen a shot, the tutorial still waits for
// one; without a controller nothing has been shot either.
bool firstShotMade() { return GameManager::_instance && GameManager::_instance->firstShotCheck; }
bool firstZoomedShotMade() { return GameManager::_instance && GameManager::_instance->firstZoomCheck; }

// A missing camera or CamZoom counts as not zoomed, which keeps the second tutorial at its zoom
// step.
bool mainCameraZoomed() {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    const CamZoom* zoom = cam ? cam->getComponent<CamZoom>() : nullptr;
    return zoom && zoom->zooming;
}

}  // namespace

HUD* BulletPointRayCast::hudComponent() const { return hud ? hud->getComponentInChildren<HUD>(true) : nullptr; }

// ---- every frame --------------------------------------------------------------

void BulletPointRayCast::update() {
    followAim();
    startSwipeOnPress();
}

void BulletPointRayCast::followAim() {
    const std::string scene = SceneManager::activeSceneName();
    if (!isTutorial(scene)) return;  // the levels proper need no probe
    RaycastHit hit;
    const bool hitSomething = Physics::raycast(transform().position(), transform().forward(), hit, kRayLength, Physics::AllLayers);
    const GameObject* aimed = hitSomething && hit.collider ? &hit.collider->gameObject() : nullptr;
    HUD* buttons = hudComponent();

    if (scene == kTutorial1Scene && !firstShotMade()) {
        // The button follows the aim only while the ray meets something; over empty space it keeps
        // its last state.
        if (aimed && buttons) setImageEnabled(buttons->shootButton, isEnemy(*aimed));
        return;
    }
    if (scene != kTutorial2Scene || firstZoomedShotMade()) return;
    // The second tutorial teaches in two stages: until the camera is zoomed, aiming at an enemy
    // offers the zoom button and its help; once zoomed, it offers the shoot button instead.
    if (!mainCameraZoomed()) {
        if (!aimed) return;
        const bool onEnemy = isEnemy(*aimed);
        if (buttons) setImageEnabled(buttons->zoomBtn, onEnemy);
        setShown(zoomHelp, onEnemy);
        Log::info("{}", onEnemy ? "now true" : "now false");
    } else if (aimed && buttons) {
        setImageEnabled(buttons->shootButton, isEnemy(*aimed));
    }
}

// The first press of the pointer on the left half of the screen, after the
// swipe help came up, hands the aim to the player.
void BulletPointRayCast::startSwipeOnPress() {
    if (!canStartHelp) return;
    const std::vector<Touch>& touches = Input::touches();
    // The pointer follows the first finger down, as on a phone.
    if (touches.empty() || touches.front().phase != TouchPhase::Began) return;
    // The width is halved as an integer and the middle itself counts as left: on a screen 1280
    // wide, x = 640 passes and 641 does not.
    if (touches.front().position.x > static_cast<float>(Engine::current().screenWidth() / 2)) return;
    // Makes the handover happen once per CheckControls(); later presses return at the top.
    canStartHelp = false;
    EnableControl();
    setShown(swipeHelp, false);
}

// ---- operations -----------------------------------------------------------------

void BulletPointRayCast::CheckControls() {
    setShown(swipeHelp, true);
    canStartHelp = true;
}

void BulletPointRayCast::setAiming(bool on) {
    // Looked up on each call; with no vehicle or no controller in it, switching the aim does
    // nothing.
    RotationController* aiming = Helicopter ? Helicopter->getComponentInChildren<RotationController>(true) : nullptr;
    if (aiming) aiming->setEnabled(on);
}

void BulletPointRayCast::EnableControl() { setAiming(true); }

void BulletPointRayCast::DisableControl() { setAiming(false); }

void BulletPointRayCast::DisableButtons() {
    HUD* buttons = hudComponent();
    if (!buttons) return;
    setImageEnabled(buttons->shootButton, false);
    setImageEnabled(buttons->zoomBtn, false);
    setImageEnabled(buttons->gunChangeButton, false);
}

// The operation is named by a string, so renaming ShowBulletsHelp() means changing it here as well
// as in reflect().
void BulletPointRayCast::ShowAfterShootHelp() { invoke("ShowBulletsHelp", kBulletsHelpDelay); }

void BulletPointRayCast::ShowBulletsHelp() {
    // Aiming and firing are both stopped before time is. The aim stays off until CloseHealthHelp()
    // gives it back.
    DisableControl();
    // The weapon set holds the probe, or sits beside it in the vehicle.
    CurrentGunHandling* weapons = getComponentInParent<CurrentGunHandling>();
    if (!weapons && Helicopter) weapons = Helicopter->getComponentInChildren<CurrentGunHandling>(true);
    if (weapons) weapons->StopShoot();
    Time::setTimeScale(0);
    setShown(bulletsHelp, true);
}

void BulletPointRayCast::CloseBulletHelp() {
    // The scale goes to 1 and back to 0 within this call, so the game is still frozen when the
    // health help comes up.
    Time::setTimeScale(1);
    setShown(bulletsHelp, false);
    Time::setTimeScale(0);
    setShown(healthHelp, true);
}

void BulletPointRayCast::CloseHealthHelp() {
    // Ends the freeze begun in ShowBulletsHelp(); leaving this step out would keep the time scale
    // at 0.
    Time::setTimeScale(1);
    setShown(healthHelp, false);
    EnableControl();
}

}  // namespace vt
