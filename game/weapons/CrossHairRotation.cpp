/*
 * Rewrites the world Euler angles each frame, zeroing z and keeping x and y.
 */
#include "game/weapons/CrossHairRotation.h"

#include "platform/core/Core.h"

namespace vt {

void CrossHairRotation::update() {
    const Vector3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, 0});
}

void CrossHairRotation::reflect(Reflector<CrossHairRotation>&) {}

}  // namespace vt
