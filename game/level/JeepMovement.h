#pragma once
// JeepMovement: drives straight at its target without turning.

#include "platform/core/Core.h"

namespace vt {

class JeepMovement : public Behaviour {
public:
    Ref<Transform> target;
    float speed = 0;

    static void reflect(Reflector<JeepMovement>& r) {
        r.field("target", &JeepMovement::target);
        r.field("speed", &JeepMovement::speed);
    }

private:
    void update() override;
};

}  // namespace vt
