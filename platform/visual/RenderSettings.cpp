/*
 * Finds the scene's active look component and copies its values into a RenderLook, a plain value
 * that stays usable after the component is gone. The component is looked up again on each call, so
 * enabling, disabling or editing one shows in the next current() call.
 */
#include "platform/visual/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace vt {

RenderSettings* RenderSettings::active() {
    for (RenderSettings* s : findObjectsOfType<RenderSettings>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

RenderLook RenderSettings::current() {
    RenderLook look;
    const RenderSettings* s = active();
    // With no component the untouched defaults go out, and sky stays false.
    if (!s) return look;
    // Having a component is what turns the sky on; there is no separate switch for it.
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

// The names given here differ from RenderLook's for ambient light and the fog distances; they
// follow the component's own fields.
void RenderSettings::reflect(Reflector<RenderSettings>& r) {
    r.field("skyTop", &RenderSettings::skyTop);
    r.field("skyBottom", &RenderSettings::skyBottom);
    r.field("ambientLight", &RenderSettings::ambientLight);
    r.field("fog", &RenderSettings::fog);
    r.field("fogMode", &RenderSettings::fogMode);
    r.field("fogColor", &RenderSettings::fogColor);
    r.field("fogDensity", &RenderSettings::fogDensity);
    r.field("fogStartDistance", &RenderSettings::fogStartDistance);
    r.field("fogEndDistance", &RenderSettings::fogEndDistance);
    r.field("shadows", &RenderSettings::shadows);
    r.field("shadowDistance", &RenderSettings::shadowDistance);
    r.field("shadowStrength", &RenderSettings::shadowStrength);
}

}  // namespace vt
