#pragma once
// RandomlyActivate: at start shows one object of `allObjects`, picked at
// random, with the health display of the same index in `allHealthGui`, and
// hides all the others.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class RandomlyActivate : public Behaviour {
public:
    std::vector<Ref<GameObject>> allObjects;
    std::vector<Ref<GameObject>> allHealthGui;  // paired with allObjects by index
    int randomObjectNumber = 0;                 // the pick

    static void reflect(Reflector<RandomlyActivate>& r);

private:
    void start() override;
};

}  // namespace vt
