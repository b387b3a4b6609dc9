#include "platform/ui/PointerTrigger.h"

#include "platform/core/GameObject.h"

namespace vt {

void PointerTrigger::fireDown() {
    ++presses_;
    runUiActions(onPointerDown, pointerDownOps, gameObject(), "pointer down");
}

void PointerTrigger::fireUp() {
    if (presses_ > 0) --presses_;
    runUiActions(onPointerUp, pointerUpOps, gameObject(), "pointer up");
}

}  // namespace vt
