#pragma once
// RotationController: the swipe aiming of the gunner. The level switches it
// on and off (intro, pause, quit, level end); the drag itself arrives with
// the weapons.

#include "platform/core/Core.h"

namespace vt {

class RotationController : public Behaviour {
public:
    static void reflect(Reflector<RotationController>&) {}
};

}  // namespace vt
