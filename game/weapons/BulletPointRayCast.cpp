#include "game/weapons/BulletPointRayCast.h"

#include "game/level/GameManager.h"
#include "platform/input/Input.h"

namespace vt {

VT_REGISTER_COMPONENT(BulletPointRayCast);

void BulletPointRayCast::CheckControls() {
    if (swipeHelp) swipeHelp->setActive(true);
    waitingForSwipe = true;
}

void BulletPointRayCast::update() {
    if (!waitingForSwipe) return;
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began || t.position.x >= Engine::current().screenWidth() / 2.f) continue;
        waitingForSwipe = false;
        if (swipeHelp) swipeHelp->setActive(false);
        if (GameManager::_instance) GameManager::_instance->EnableControl();
        return;
    }
}

}  // namespace vt
