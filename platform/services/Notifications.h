#pragma once
// Notifications: the stand-in for the phone's local notification service.
// Reminders are kept in a SQLite table with their fire times (UTC), in
// notifications.sqlite3 in the data folder once the app has called open();
// until then (and in unit tests) in a private in-memory database. A reminder
// is pending until its fire time has passed. Every call goes to the event log.
//
//   LocalNotification n;
//   n.id = 42; n.title = "Vantorra 3D"; n.message = " Come back and play!";
//   Notifications::schedule(n, std::chrono::hours(3));
//   for (const auto& p : Notifications::pending()) ...

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace vt {

struct LocalNotification {
    // The same id again replaces the pending reminder, as the phone does.
    int id = 0;
    std::string title;
    std::string message;
    bool sound = true;
    bool vibration = true;
    bool light = true;
    std::string ticker;
    std::string smallIcon = "heart";  // one of the service's own icons
    Color smallIconColor = Color::white();
    std::string largeIcon;            // an app icon by name
};

struct PendingNotification {
    LocalNotification notification;
    int64_t fireAtMs = 0;  // Unix time in milliseconds, UTC
};

class Notifications {
public:
    using Clock = std::chrono::system_clock;

    // Takes the reminder to fire `delay` from now (a delay below zero fires
    // at once). False, with an error in the log, when it could not be stored.
    static bool schedule(const LocalNotification& notification, std::chrono::milliseconds delay);
    // Cancels every pending reminder of the app; returns how many there were.
    static int cancelAll();
    // The reminders still to fire, soonest first.
    static std::vector<PendingNotification> pending();

    // Keeps reminders in `file` from now on (created as needed). A file that
    // cannot be opened or is not a reminder store is left alone: the error is
    // logged and the run keeps them in memory. Empty: back to a fresh
    // in-memory store.
    static void open(const std::filesystem::path& file);
    // The reminders pending in a store file, without opening it for the run
    // (the `vantorra notifications` command). None when the file is missing;
    // throws std::runtime_error when it cannot be read.
    static std::vector<PendingNotification> pendingIn(const std::filesystem::path& file);

    static constexpr const char* kFileName = "notifications.sqlite3";
};

// "2024-05-01 12:00:00 UTC" for a fire time.
std::string formatUtc(int64_t unixMs);

// Called once by the services module: a clean state starts with no reminders
// held in memory (a store file is left as it is).
void registerNotifications();

}  // namespace vt
