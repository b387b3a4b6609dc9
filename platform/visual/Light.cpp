/*
 * Looks the light in use up afresh on each call, so when a light is switched off the next enabled
 * one takes over with nothing to update.
 */
#include "platform/visual/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace vt {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    for (Light* l : findObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::reflect(Reflector<Light>& r) {
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
    r.field("shadows", &Light::shadows);
}

}  // namespace vt
