#pragma once
// ObjectRotateTo: spins its object about its own axes (rotors, props).

#include "platform/core/Core.h"

namespace vt {

class ObjectRotateTo : public Behaviour {
public:
    float xSpeed = 0, ySpeed = 0, zSpeed = 0;  // degrees per second

    static void reflect(Reflector<ObjectRotateTo>& r) {
        r.field("xSpeed", &ObjectRotateTo::xSpeed);
        r.field("ySpeed", &ObjectRotateTo::ySpeed);
        r.field("zSpeed", &ObjectRotateTo::zSpeed);
    }

private:
    void update() override;
};

}  // namespace vt
