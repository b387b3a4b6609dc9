#pragma once
// ObjectRotateTo: spins its object about its own axes (rotors, props).

#include "platform/core/Behaviour.h"

namespace vt {

class ObjectRotateTo : public Behaviour {
public:
    float xSpeed = 0, ySpeed = 0, zSpeed = 0;  // degrees per second

    static void reflect(Reflector<ObjectRotateTo>& r);

private:
    void update() override;
};

}  // namespace vt
