#pragma once
// ClaimButton: the data of a sprite button in the 2D world (an object with a
// collider). When ButtonEventCaller sees it pressed, it sends `MethodToCall`
// to `messageToOther`, or to the caller's own object when that is unset.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class ClaimButton : public Behaviour {
public:
    std::string MethodToCall;
    Ref<GameObject> messageToOther;

    static void reflect(Reflector<ClaimButton>& r);
};

}  // namespace vt
