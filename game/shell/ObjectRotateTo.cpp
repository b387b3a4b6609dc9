#include "game/shell/ObjectRotateTo.h"

#include "platform/core/Core.h"

namespace vt {

VT_REGISTER_COMPONENT(ObjectRotateTo);

void ObjectRotateTo::update() {
    transform().rotate(Vector3{xSpeed, ySpeed, zSpeed} * Time::deltaTime());
}

void ObjectRotateTo::reflect(Reflector<ObjectRotateTo>& r) {
    r.field("xSpeed", &ObjectRotateTo::xSpeed);
    r.field("ySpeed", &ObjectRotateTo::ySpeed);
    r.field("zSpeed", &ObjectRotateTo::zSpeed);
}

}  // namespace vt
