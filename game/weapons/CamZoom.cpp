#include "game/weapons/CamZoom.h"

#include "platform/core/Camera.h"

namespace vt {

VT_REGISTER_COMPONENT(CamZoom);

void CamZoom::ZoomOut() {
    isZoomed = false;
    if (auto* cam = getComponent<Camera>()) cam->fieldOfView = kWideFieldOfView;
}

}  // namespace vt
