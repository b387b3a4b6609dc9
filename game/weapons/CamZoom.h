#pragma once
// CamZoom: the zoom of the main camera (on the object tagged "MainCamera").
// The zoom button toggles `zooming`; every frame the camera and its two child
// cameras close a tenth of the gap to the held gun's zoomed field of view, or
// back to the one the camera started with. ZoomOut is the level end's wide
// view. On the desktop the virtual button "zoom" presses the zoom button.
//
// A gun with a narrow zoomed field of view (the rifles, at most
// `scopeMaxFov`) looks through its scope: the view narrows further by
// `scopeFactor`, and the HUD's "Scope" overlay (a round sight with its
// reticle, black around it) shows once the view is most of the way in.

#include "game/level/PlayerControls.h"
#include "platform/core/Behaviour.h"

namespace vt {

class Camera;

class CamZoom : public Behaviour, public CameraZoom {
public:
    static constexpr float kWideFieldOfView = 60.f;
    static constexpr float kChildCam2ZoomedHeight = -2.19f;
    static constexpr float kGunLookupDelay = 0.2f;  // the weapon set picks its gun in its own start
    static constexpr float kHoldToZoomSeconds = 0.3f;  // a zoom press held this long zooms out on release

    float defaultFov = kWideFieldOfView;
    Ref<Camera> childCam1, childCam2;
    bool zooming = false;
    float zoomValue = 40;  // the launcher has no zoomed value of its own and keeps this one
    float scopeMaxFov = 30;
    float scopeFactor = 0.5f;

    // Whether the held gun zooms through its scope, and the field of view zoomed in.
    bool scoped() const { return zoomValue <= scopeMaxFov; }
    float zoomedFov() const { return scoped() ? zoomValue * scopeFactor : zoomValue; }
    // The scope overlay is up (zoomed through a scope, most of the way in).
    bool scopeShown() const { return scopeShown_; }

    void CheckZoom();  // the zoom button
    void ZoomOut() override;
    void SetZoomValue();  // from the held gun
    void switchControl(bool on) override { setEnabled(on); }

    static void reflect(Reflector<CamZoom>& r);

private:
    void start() override;
    void update() override;
    void leaveTutorialZoomHelp();
    void readZoomButton();
    float zoomHeldSince = 0;
    bool zoomedByHold = false;
    void showScope(bool shown);

    bool scopeShown_ = false;
};

}  // namespace vt
