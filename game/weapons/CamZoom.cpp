/*
 * Eases the field of view of up to three cameras towards a target chosen by the `zooming` flag,
 * and keeps a HUD overlay in step. CheckZoom flips the flag, for the button and the desktop key
 * alike, and update does the moving. start records the unzoomed view, and SetZoomValue follows a
 * moment later with the held gun's value. Within update the key is read first and the overlay
 * judged last, from the view just computed.
 */
#include "game/weapons/CamZoom.h"

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/LevelSetUp.h"
#include "game/weapons/BulletPointRayCast.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/GunStats.h"
#include "game/weapons/WeaponSupport.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace vt {

void CamZoom::reflect(Reflector<CamZoom>& r) {
    r.field("defaultFov", &CamZoom::defaultFov);
    r.field("childCam1", &CamZoom::childCam1);
    r.field("childCam2", &CamZoom::childCam2);
    r.field("zooming", &CamZoom::zooming);
    r.field("zoomValue", &CamZoom::zoomValue);
    r.field("scopeMaxFov", &CamZoom::scopeMaxFov);
    r.field("scopeFactor", &CamZoom::scopeFactor);
    r.op("CheckZoom", &CamZoom::CheckZoom);
    r.op("ZoomOut", &CamZoom::ZoomOut);
    r.op("SetZoomValue", &CamZoom::SetZoomValue);
}

namespace {

CurrentGunHandling* weaponSet() {
    if (GameManager::_instance && GameManager::_instance->allPlayerGuns)
        if (auto* guns = GameManager::_instance->allPlayerGuns->getComponent<CurrentGunHandling>()) return guns;
    return findObjectOfType<CurrentGunHandling>();
}

}  // namespace

void CamZoom::start() {
    if (auto* cam = getComponent<Camera>()) defaultFov = cam->fieldOfView;
    else Log::warn("CamZoom on '{}': no camera on this object; only the child cameras zoom", gameObject().path());
    zooming = false;
    invoke("SetZoomValue", kGunLookupDelay);
}

void CamZoom::SetZoomValue() {
    const CurrentGunHandling* guns = weaponSet();
    if (!guns) {
        Log::warn("CamZoom on '{}': no weapon set; the zoom keeps {}", gameObject().path(), zoomValue);
        return;
    }
    // A gun without stats leaves zoomValue as it was.
    if (const auto gun = guns::stats(guns->selectedGun)) zoomValue = gun->zoomedFov;
}

// The desktop's zoom (right button, Z, left trigger) presses the HUD's zoom
// button while it could take a press: a tap toggles as the button does, and
// a press held longer zooms only while held.
void CamZoom::readZoomButton() {
    if (Input::getKeyDown("zoom")) {
        HUD* hud = HUD::ofLevel();
        if (hud && weapons::takesPresses(hud->zoomBtn)) {
            CheckZoom();
            zoomHeldSince = Time::unscaledTime();
            // True only when this press zoomed in; after a press that zoomed out, the release has
            // nothing to undo.
            zoomedByHold = zooming;
        }
    } else if (Input::getKeyUp("zoom") && zoomedByHold) {
        zoomedByHold = false;
        HUD* hud = HUD::ofLevel();
        // Pressed at 10.0 s, a release at 10.2 keeps the zoom and one at 10.4 ends it. `zooming`
        // is tested again because CheckZoom toggles: if the zoom had already ended, it would zoom
        // back in.
        if (zooming && Time::unscaledTime() - zoomHeldSince >= kHoldToZoomSeconds && hud && weapons::takesPresses(hud->zoomBtn))
            CheckZoom();
    }
}

void CamZoom::update() {
    readZoomButton();
    const float target = zooming ? zoomedFov() : defaultFov;
    // The step shrinks with the gap: from 60 towards 40 the view goes 58, 56.2, 54.58. It counts
    // frames, not seconds, so a higher frame rate zooms faster.
    for (Camera* cam : {getComponent<Camera>(), childCam1.get(), childCam2.get()})
        if (cam) cam->fieldOfView += (target - cam->fieldOfView) / 10;
    // Up once the view has narrowed past the gun's plain zoom, so the round
    // sight never frames a wide view.
    const Camera* own = getComponent<Camera>();
    // With zoomValue 20 and scopeFactor 0.5 the target is 10; starting from 60, the view drops
    // below 20 on the 16th frame. Zooming out hides the scope at once.
    showScope(zooming && scoped() && own && own->fieldOfView < zoomValue);
}

void CamZoom::showScope(bool shown) {
    HUD* hud = HUD::ofLevel();
    Transform* scope = hud ? hud->transform().find("Scope") : nullptr;
    scopeShown_ = shown && scope;
    if (scope && scope->gameObject().activeSelf() != scopeShown_) scope->gameObject().setActive(scopeShown_);
}

void CamZoom::CheckZoom() {
    zooming = !zooming;
    if (childCam2) {
        Transform& t = childCam2->transform();
        const Vector3 at = t.localPosition();
        t.setLocalPosition({at.x, zooming ? kChildCam2ZoomedHeight : 0.f, at.z});
    }
    Log::info("{}", zooming ? "true" : "false");
    // CurrentGunHandling sets firstZoomCheck on the first shot; until then each toggle, in or out,
    // runs the help step.
    if (SceneManager::activeSceneName() == kTutorial2Scene && GameManager::_instance &&
        !GameManager::_instance->firstZoomCheck)
        leaveTutorialZoomHelp();
}

// The zoom step of the second tutorial is done: the fire button takes over.
void CamZoom::leaveTutorialZoomHelp() {
    if (HUD* hud = HUD::ofLevel()) {
        // CurrentGunHandling::firstShotHelps turns this back on.
        if (hud->zoomBtn) hud->zoomBtn->raycastTarget = false;
        if (hud->shootButton) hud->shootButton->setEnabled(true);
    }
    if (auto* probe = findObjectOfType<BulletPointRayCast>())
        if (probe->zoomHelp) probe->zoomHelp->setActive(false);
}

void CamZoom::ZoomOut() {
    // Jumps without easing and leaves `zooming` alone, so a running update goes on pulling the
    // view to its own target.
    if (auto* cam = getComponent<Camera>()) cam->fieldOfView = kWideFieldOfView;
    Log::info("zooming out");
}

}  // namespace vt
