#include "game/level/JeepMovement.h"

namespace vt {

void JeepMovement::update() {
    if (!target) return;
    transform().setPosition(Vector3::moveTowards(transform().position(), target->position(), speed * Time::deltaTime()));
}

}  // namespace vt
