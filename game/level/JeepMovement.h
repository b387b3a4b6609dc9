#pragma once
// JeepMovement: drives straight at its target without turning.

#include "platform/core/Behaviour.h"

namespace vt {

class JeepMovement : public Behaviour {
public:
    Ref<Transform> target;
    float speed = 0;

    static void reflect(Reflector<JeepMovement>& r);

private:
    void update() override;
};

}  // namespace vt
