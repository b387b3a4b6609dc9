/*
 * Adds one to a stored count whenever the component wakes, and to a static count that starts from
 * 0 in each run.
 */
#include "game/sample/LaunchCounter.h"

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"

namespace vt {

void LaunchCounter::awake() {
    const int n = Prefs::getInt(key) + 1;
    Prefs::setInt(key, n);
    ++launchesThisRun;
    Log::info("sample launch number {}", n);
}

void LaunchCounter::reflect(Reflector<LaunchCounter>& r) {
    r.field("key", &LaunchCounter::key);
    r.statics("launchesThisRun", &launchesThisRun);
}

}  // namespace vt
