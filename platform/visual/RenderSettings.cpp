#include "platform/visual/RenderSettings.h"

#include "platform/core/Engine.h"

namespace vt {

RenderSettings* RenderSettings::active() {
    for (RenderSettings* s : findObjectsOfType<RenderSettings>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

RenderLook RenderSettings::current() {
    RenderLook look;
    const RenderSettings* s = active();
    if (!s) return look;
    look.sky = true;
    look.skyTop = s->skyTop;
    look.skyBottom = s->skyBottom;
    look.ambient = s->ambientLight;
    look.fog = s->fog;
    look.fogMode = s->fogMode;
    look.fogColor = s->fogColor;
    look.fogDensity = s->fogDensity;
    look.fogStart = s->fogStartDistance;
    look.fogEnd = s->fogEndDistance;
    look.shadows = s->shadows;
    look.shadowDistance = s->shadowDistance;
    look.shadowStrength = s->shadowStrength;
    return look;
}

}  // namespace vt
