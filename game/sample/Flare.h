#pragma once
// Flare: rises until it is destroyed. Sample scene only.

#include "platform/core/Behaviour.h"

namespace vt {

class Flare : public Behaviour {
public:
    float riseSpeed = 3.f;

    static void reflect(Reflector<Flare>& r);

private:
    void start() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace vt
