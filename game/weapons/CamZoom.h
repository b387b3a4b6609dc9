#pragma once
// CamZoom: the zoom of the main camera (on the object tagged "MainCamera").
// The zoom button toggles `zooming`; every frame the camera and its two child
// cameras close a tenth of the gap to the held gun's zoomed field of view, or
// back to the one the camera started with. ZoomOut is the level end's wide
// view. On the desktop the virtual button "zoom" presses the zoom button.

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
};

}  // namespace vt
