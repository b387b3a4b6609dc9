/*
 * Marks its object in awake to outlive scene loads; it has no fields to reflect.
 */
#include "game/shell/DontDestroy.h"

#include "platform/core/Core.h"

namespace vt {

void DontDestroy::reflect(Reflector<DontDestroy>&) {}

void DontDestroy::awake() { dontDestroyOnLoad(gameObject()); }

}  // namespace vt
