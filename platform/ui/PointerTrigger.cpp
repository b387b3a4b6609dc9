/*
 * Keeps the count of presses on a trigger and runs its operations as they begin and end.
 */
#include "platform/ui/PointerTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiCodecs.h"

namespace vt {

void PointerTrigger::fireDown() {
    // Counted before the actions run, so an action that asks isPressed() already gets true.
    ++presses_;
    runUiActions(onPointerDown, pointerDownOps, gameObject(), "pointer down");
}

void PointerTrigger::fireUp() {
    // An up without a down leaves the count at zero.
    if (presses_ > 0) --presses_;
    runUiActions(onPointerUp, pointerUpOps, gameObject(), "pointer up");
}

void PointerTrigger::reflect(Reflector<PointerTrigger>& r) {
    r.field("onPointerDown", &PointerTrigger::onPointerDown);
    r.field("onPointerUp", &PointerTrigger::onPointerUp);
    r.field("pointerDownOps", &PointerTrigger::pointerDownOps);
    r.field("pointerUpOps", &PointerTrigger::pointerUpOps);
}

}  // namespace vt
