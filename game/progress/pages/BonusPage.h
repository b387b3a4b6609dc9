#pragma once
// BonusPage: the claim buttons of the two timed bonuses. A claim restarts
// the bonus's countdown, but only while its alert says the bonus waits; the
// energy itself was granted when the countdown ran out.

#include "platform/core/Behaviour.h"

namespace vt {

class SubTimer;

class BonusPage : public Behaviour {
public:
    Ref<SubTimer> bonus5Minute;  // each with a BonusAlertManager on its object
    Ref<SubTimer> bonus24Hour;

    void Claim5MinuteBonus();
    void Claim24HourBonus();

    static void reflect(Reflector<BonusPage>& r);

private:
    void start() override;
    void claim(const Ref<SubTimer>& countdown, const char* which);
};

}  // namespace vt
