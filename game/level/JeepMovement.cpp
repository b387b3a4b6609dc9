#include "game/level/JeepMovement.h"

namespace vt {

VT_REGISTER_COMPONENT(JeepMovement);

void JeepMovement::update() {
    if (!target) return;
    transform().setPosition(Vector3::moveTowards(transform().position(), target->position(), speed * Time::deltaTime()));
}

}  // namespace vt
