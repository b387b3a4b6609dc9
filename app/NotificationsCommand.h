#pragma once
// `vantorra notifications`: the reminders the game has left with the
// notification stand-in, one per line (id, due time in UTC, message), soonest
// first. Returns the exit code: 0 (also when there are none), or 1 after a
// clear message on stderr when the store cannot be read.

#include <filesystem>
#include <ostream>

namespace vt {

int notificationsList(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace vt
