#pragma once
// Countdown: counts down, then launches flares from a prefab, each of which
// burns out after a delay. Sample scene only.

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace vt {

class Countdown : public Behaviour {
public:
    int from = 3;
    int flares = 4;
    float interval = 0.5f;
    PrefabRef flare;
    int launched = 0;

    void Finish();

    static void reflect(Reflector<Countdown>& r);

private:
    void start() override;
    Routine count();
};

}  // namespace vt
