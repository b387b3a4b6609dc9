/*
 * Schedules its object's removal once, in start, with the delay `time` holds then.
 */
#include "game/shell/DestroyObjectInTime.h"

#include "platform/core/Core.h"

namespace vt {

void DestroyObjectInTime::reflect(Reflector<DestroyObjectInTime>& r) { r.field("time", &DestroyObjectInTime::time); }

void DestroyObjectInTime::start() { destroy(gameObject(), time); }

}  // namespace vt
