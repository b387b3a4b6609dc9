#pragma once
// LaunchCounter: counts how often the sample has run, in the saved
// preferences, to show that they persist. Sample scene only.

#include "platform/core/Behaviour.h"

namespace vt {

class LaunchCounter : public Behaviour {
public:
    std::string key = "SampleLaunches";
    static inline int launchesThisRun = 0;
    static void reflect(Reflector<LaunchCounter>& r);

private:
    void awake() override;
};

}  // namespace vt
