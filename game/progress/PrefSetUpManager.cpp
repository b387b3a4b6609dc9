/*
 * Fills the stored countdown keys on the very first start; on later starts the stored counter ends
 * awake early, so countdowns already under way keep their times.
 */
#include "game/progress/PrefSetUpManager.h"

#include <chrono>

#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Core.h"

namespace vt {

void PrefSetUpManager::awake() {
    if (keys::FirstTimes.get() > 0) return;
    keys::FirstTimes.set(1);
    const std::string now = formatDateTime(std::chrono::system_clock::now());
    for (const keys::TextKey& countdown : keys::countdownsDueAtFirstRun) countdown.set(now);
    // The key holds the due moment, now plus its hours.
    for (const auto& [key, hours] : keys::bonusCountdownsAtFirstRun)
        key.set(formatDateTime(std::chrono::system_clock::now() + std::chrono::hours(hours)));
    Log::info("first run: countdown keys initialised");
}

}  // namespace vt
