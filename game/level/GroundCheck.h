#pragma once
// GroundCheck: a piece that rides on something until it hits the ground,
// where it comes loose from its parent and stays where it landed.

#include "platform/core/Behaviour.h"

namespace vt {

class GroundCheck : public Behaviour {
public:
    void onCollisionEnter(Collision& collision) override;
};

}  // namespace vt
