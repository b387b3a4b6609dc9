/*
 * Exposes the message name and receiver to reflection; ButtonEventCaller does the sending.
 */
#include "game/shell/ClaimButton.h"

#include "platform/core/Core.h"

namespace vt {

void ClaimButton::reflect(Reflector<ClaimButton>& r) {
    r.field("MethodToCall", &ClaimButton::MethodToCall);
    r.field("messageToOther", &ClaimButton::messageToOther);
}

}  // namespace vt
