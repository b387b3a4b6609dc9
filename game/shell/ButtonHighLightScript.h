#pragma once
// ButtonHighLightScript: a button that breathes. Each time its object is
// enabled (and once at start) it waits `delayTime`, then, if the button sits
// at its normal size (local scale exactly 1), pulses it by `changeAmount`
// for ever. A button that is being shown scaled up or down is left alone.

#include "platform/core/Behaviour.h"

namespace vt {

class ButtonHighLightScript : public Behaviour {
public:
    float changeAmount = 0.1f;
    float totalTime = 0.4f;
    float delayTime = 0.1f;

    void StartHighlight();  // named: the delayed start

    static void reflect(Reflector<ButtonHighLightScript>& r);

private:
    void onEnable() override;
    void start() override;
    void scheduleHighlight();
};

}  // namespace vt
