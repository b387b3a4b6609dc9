/*
 * Detaches the object from its parent when it collides with something tagged GroundCollider.
 */
#include "game/level/GroundCheck.h"

#include "platform/core/Core.h"
#include "platform/physics/Collision.h"

namespace vt {

void GroundCheck::onCollisionEnter(Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("GroundCollider")) return;
    transform().setParent(nullptr, true);
}

}  // namespace vt
