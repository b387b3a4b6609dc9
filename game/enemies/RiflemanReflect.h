#pragma once
// The fields and operation every rifleman kind reflects, for the .cpp files
// that register one (kept out of Enemy.h, which needs no registry).

#include "game/enemies/Enemy.h"
#include "platform/core/Registry.h"

namespace vt {

template <class T> void RiflemanBehaviour::reflectShared(Reflector<T>& r) {
    r.field("Myself", &T::Myself);
    r.field("target", &T::target);
    r.field("speed", &T::speed);
    r.field("distance", &T::distance);
    r.field("isAlert", &T::isAlert);
    r.field("isRunning", &T::isRunning);
    r.field("isReached", &T::isReached);
    r.field("yRot", &T::yRot);
    r.field("yRot2", &T::yRot2);
    r.field("shootStartTime", &T::shootStartTime);
    r.op("HurtAndShootAgain", &T::HurtAndShootAgain);
}

}  // namespace vt
