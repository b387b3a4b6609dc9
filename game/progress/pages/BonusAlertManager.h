#pragma once
// BonusAlertManager: the alert of a timed bonus, on the object of its
// countdown (SubTimer). The countdown tells it by message when the bonus
// falls due ("GainSomethingByTime", at every refresh while it waits) and
// when it was claimed ("TimeResetUpdateYourStuff"); the flag it keeps in
// the store under `prefToSave` is what the bonus page checks before a claim.
//
// The alert's animation is an object (a glowing badge) that is shown while
// the bonus waits and pulses by a ping-pong scale tween.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class BonusAlertManager : public Behaviour {
public:
    std::string prefToSave;  // the alert key: 1 while the bonus waits, 0 once claimed
    Ref<GameObject> anim;    // the badge shown and pulsing while the bonus waits
    float pulseScale = 1.18f;  // how far one beat of the pulse grows the badge
    float pulseTime = 0.45f;   // seconds of one beat, out or back

    void GainSomethingByTime();
    void TimeResetUpdateYourStuff();
    bool IsGain();

    static void reflect(Reflector<BonusAlertManager>& r);

private:
    void awake() override;
    void start() override;
    void showAlert();
    void hideAlert();
    bool keyIsNamed();
    Vector3 restScale_{1, 1, 1};
    bool warnedAboutKey_ = false;
};

}  // namespace vt
