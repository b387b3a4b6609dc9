#include "platform/input/InputModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/InputSystem.h"

namespace vt {

void registerInputModule() {
    // Made with every engine, before its first frame: if a module's frame
    // hook were the first to ask for it, the engine would add a system to the
    // list it is walking.
    Registry::addResetHook([] {
        if (Engine* e = Engine::tryCurrent()) e->system<InputSystem>();
    });
}

}  // namespace vt
