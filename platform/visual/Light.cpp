#include "platform/visual/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace vt {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    for (Light* l : findObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace vt
