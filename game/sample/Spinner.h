#pragma once
// Spinner: turns its object steadily and reports its heading once a second.
// Part of the sample scene that shows the engine at work until the real
// first scene exists.

#include "platform/core/Behaviour.h"

namespace vt {

class Spinner : public Behaviour {
public:
    float degreesPerSecond = 90.f;
    Vector3 axis = Vector3::up();

    void Report();

    static void reflect(Reflector<Spinner>& r);

private:
    void start() override;
    void update() override;
};

}  // namespace vt
