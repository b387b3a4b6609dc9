/*
 * Prints the pending reminders of a data folder as tab-separated lines, turning a standard
 * exception into a message on stderr and exit code 1.
 */
#include "app/NotificationsCommand.h"

#include <algorithm>
#include <iostream>

#include <fmt/format.h>

#include "platform/services/Notifications.h"

namespace vt {

int notificationsList(const std::filesystem::path& dataDir, std::ostream& out) {
    try {
        // A missing store is no reminders; looking must not create one.
        for (const PendingNotification& p : Notifications::pendingIn(dataDir / Notifications::kFileName)) {
            std::string message = p.notification.message;
            // A line break inside a message would split its record in two.
            std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            out << fmt::format("{}\t{}\t{}\n", p.notification.id, formatUtc(p.fireAtMs), message);
        }
        // Flushing here brings a write error, such as a full disk, to light before success is
        // returned.
        out.flush();
        if (!out) throw std::runtime_error("cannot write the output");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "notifications failed: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace vt
