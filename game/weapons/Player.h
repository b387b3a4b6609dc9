#pragma once
// Player: on the gunner. Puts the character in its rifle idle pose
// (`playerCount` 0) when the level starts; the weapon set takes it from there.

#include "platform/core/Behaviour.h"

namespace vt {

class Player : public Behaviour {
public:
    static void reflect(Reflector<Player>& r);

private:
    void start() override;
};

}  // namespace vt
