#include "game/shell/ObjectRotateTo.h"

namespace vt {

VT_REGISTER_COMPONENT(ObjectRotateTo);

void ObjectRotateTo::update() {
    transform().rotate(Vector3{xSpeed, ySpeed, zSpeed} * Time::deltaTime());
}

}  // namespace vt
