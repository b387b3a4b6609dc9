/*
 * Registers the core's own component types, Camera and Transform, under their names.
 */
#include "platform/core/CoreModule.h"

#include "platform/core/Registry.h"
#include "platform/core/Camera.h"
#include "platform/core/Transform.h"

namespace vt {

void registerCoreModule() {
    Registry::add<Camera>("Camera");
    Registry::add<Transform>("Transform");
}

}  // namespace vt
