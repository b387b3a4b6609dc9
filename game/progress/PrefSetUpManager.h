#pragma once
// PrefSetUpManager: first-run set-up of the stored countdowns. On the first
// start it arms every countdown key (most expire at once, the timed bonuses
// after 0, 24, 48 and 72 hours) and marks the run as done in "FirstTimes".

#include "platform/core/Behaviour.h"

namespace vt {

class PrefSetUpManager : public Behaviour {
private:
    // At awake rather than start: countdowns of the same scene read their
    // keys when they start, and must find them written.
    void awake() override;
};

}  // namespace vt
