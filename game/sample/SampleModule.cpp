/*
 * Enters the sample's components in the registry, each under its class name, so that they can be
 * looked up by name.
 */
#include "game/sample/SampleModule.h"

#include "platform/core/Registry.h"
#include "game/sample/Countdown.h"
#include "game/sample/Flare.h"
#include "game/sample/LaunchCounter.h"
#include "game/sample/Spinner.h"

namespace vt {

void registerSampleModule() {
    Registry::add<Countdown>("Countdown");
    Registry::add<Flare>("Flare");
    Registry::add<LaunchCounter>("LaunchCounter");
    Registry::add<Spinner>("Spinner");
}

}  // namespace vt
