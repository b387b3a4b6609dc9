#pragma once
// BulletPointRayCast: the tutorial aim probe on the gunner. CheckControls
// shows the swipe help; the first touch on the left half of the screen then
// switches the swipe aiming on.

#include "platform/core/Core.h"

namespace vt {

class BulletPointRayCast : public Behaviour {
public:
    Ref<GameObject> swipeHelp;
    bool waitingForSwipe = false;

    void CheckControls();

    static void reflect(Reflector<BulletPointRayCast>& r) {
        r.field("swipeHelp", &BulletPointRayCast::swipeHelp);
        r.field("waitingForSwipe", &BulletPointRayCast::waitingForSwipe);
        r.op("CheckControls", &BulletPointRayCast::CheckControls);
    }

private:
    void update() override;
};

}  // namespace vt
