#include "game/shell/ObjectRotateTo.h"

namespace vt {

void ObjectRotateTo::update() {
    transform().rotate(Vector3{xSpeed, ySpeed, zSpeed} * Time::deltaTime());
}

}  // namespace vt
