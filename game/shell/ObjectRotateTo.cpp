/*
 * Scales the speeds by the frame's time, so the turn rate does not depend on the frame rate: 90
 * over 0.02 s turns 1.8 degrees.
 */
#include "game/shell/ObjectRotateTo.h"

#include "platform/core/Core.h"

namespace vt {

void ObjectRotateTo::update() {
    transform().rotate(Vector3{xSpeed, ySpeed, zSpeed} * Time::deltaTime());
}

void ObjectRotateTo::reflect(Reflector<ObjectRotateTo>& r) {
    r.field("xSpeed", &ObjectRotateTo::xSpeed);
    r.field("ySpeed", &ObjectRotateTo::ySpeed);
    r.field("zSpeed", &ObjectRotateTo::zSpeed);
}

}  // namespace vt
