#include "game/shell/ShellModule.h"

#include "platform/core/Registry.h"
#include "game/shell/Loading.h"
#include "game/shell/ObjectRotateTo.h"

namespace vt {

void registerShellModule() {
    Registry::add<Loading>("Loading");
    Registry::add<ObjectRotateTo>("ObjectRotateTo");
}

}  // namespace vt
