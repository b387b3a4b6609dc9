#pragma once
// CamZoom: the zoom of the main camera. ZoomOut goes back to the wide view.

#include "platform/core/Core.h"

namespace vt {

class CamZoom : public Behaviour {
public:
    static constexpr float kWideFieldOfView = 60.f;
    bool isZoomed = false;

    void ZoomOut();

    static void reflect(Reflector<CamZoom>& r) {
        r.field("isZoomed", &CamZoom::isZoomed);
        r.op("ZoomOut", &CamZoom::ZoomOut);
    }
};

}  // namespace vt
