/*
 * Starts a looping scale punch on its object after a delay. Enable and start both go through
 * scheduleHighlight, which replaces a pending call, and StartHighlight checks the scale before it
 * creates the tween.
 */
#include "game/shell/ButtonHighLightScript.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

void ButtonHighLightScript::reflect(Reflector<ButtonHighLightScript>& r) {
    r.field("changeAmount", &ButtonHighLightScript::changeAmount);
    r.field("totalTime", &ButtonHighLightScript::totalTime);
    r.field("delayTime", &ButtonHighLightScript::delayTime);
    // Registered under the same name that scheduleHighlight passes to invoke and cancelInvoke;
    // keep the strings in step.
    r.op("StartHighlight", &ButtonHighLightScript::StartHighlight);
}

void ButtonHighLightScript::onEnable() { scheduleHighlight(); }

void ButtonHighLightScript::start() { scheduleHighlight(); }

// Enable and start both ask in the first frame: only one start stays pending.
void ButtonHighLightScript::scheduleHighlight() {
    cancelInvoke("StartHighlight");
    invoke("StartHighlight", delayTime);
}

void ButtonHighLightScript::StartHighlight() {
    const Vector3 s = transform().localScale();
    // The comparison is exact, so even a scale of 1.01 starts no pulse.
    if (s.x != 1.f || s.y != 1.f || s.z != 1.f) return;
    Tween::punchScale(gameObject(), tweenArgs()
                                        .amount({changeAmount, changeAmount, changeAmount})
                                        .time(totalTime * 2)
                                        .local(true)
                                        .loop(LoopType::Loop));
}

}  // namespace vt
