#pragma once
// ObjectRotateWithMouse: turns its object in world space by the pointer's
// movement ("Mouse X" about x, "Mouse Y" about y), RotationSpeed degrees per
// pixel and second.

#include "platform/core/Behaviour.h"

namespace vt {

class ObjectRotateWithMouse : public Behaviour {
public:
    float RotationSpeed = 5;

    static void reflect(Reflector<ObjectRotateWithMouse>& r);

private:
    void update() override;
};

}  // namespace vt
