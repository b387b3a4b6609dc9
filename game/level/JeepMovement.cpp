/*
 * Moves the object by at most speed times the frame time each frame, so its pace does not depend
 * on the frame rate; without a target it stays put.
 */
#include "game/level/JeepMovement.h"

#include "platform/core/Core.h"

namespace vt {

void JeepMovement::update() {
    if (!target) return;
    transform().setPosition(Vector3::moveTowards(transform().position(), target->position(), speed * Time::deltaTime()));
}

void JeepMovement::reflect(Reflector<JeepMovement>& r) {
    r.field("target", &JeepMovement::target);
    r.field("speed", &JeepMovement::speed);
}

}  // namespace vt
