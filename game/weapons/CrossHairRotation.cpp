#include "game/weapons/CrossHairRotation.h"

namespace vt {

void CrossHairRotation::update() {
    const Vector3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, 0});
}

}  // namespace vt
