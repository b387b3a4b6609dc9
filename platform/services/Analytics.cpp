/*
 * Records each analytics event in the event log, then appends it as a JSON line if open() has set
 * a path.
 */
#include "platform/services/Analytics.h"

#include <fstream>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"

namespace vt {

namespace {

std::filesystem::path& analyticsFile() {
    static std::filesystem::path file;
    return file;
}

}  // namespace

void Analytics::open(const std::filesystem::path& file) { analyticsFile() = file; }

void Analytics::send(const std::string& service, const std::string& event, const nlohmann::json& params) {
    const nlohmann::json line{{"service", service}, {"event", event}, {"params", params}};
    EventLog::record("analytics.send", line);
    if (analyticsFile().empty()) return;
    std::ofstream out(analyticsFile(), std::ios::app);
    // If the stream could not be opened, this write does nothing and the check below sees the
    // failure.
    out << line.dump() << '\n';
    // A full disk loses an analytics line, never the game's own data.
    if (!out) Log::warn("analytics: could not append to {}", analyticsFile().string());
}

}  // namespace vt
