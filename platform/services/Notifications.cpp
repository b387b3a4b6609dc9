/*
 * Keeps reminders as rows in SQLite and answers which of them are still to fire; nothing here
 * shows a reminder when its time comes. schedule(), cancelAll() and pending() share one store,
 * reached through store(), which creates an in-memory one if open() has not set a file.
 * pendingIn() reads another file through its own connection and leaves that store alone. Whether a
 * reminder is pending is worked out at each read by comparing its fire time with the clock.
 */
#include "platform/services/Notifications.h"

#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/prefs/Sqlite.h"

namespace vt {
namespace {

// IF NOT EXISTS leaves the table of an existing file as it is, so a column added here does not
// reach older files. Any change also has to be made in kInsert, kPending and the index numbers in
// schedule() and readPending().
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS notifications ("
    " id INTEGER PRIMARY KEY,"
    " fire_at_ms INTEGER NOT NULL,"
    " title TEXT NOT NULL, message TEXT NOT NULL,"
    " sound INTEGER NOT NULL, vibration INTEGER NOT NULL, light INTEGER NOT NULL,"
    " ticker TEXT NOT NULL, small_icon TEXT NOT NULL,"
    " small_icon_r REAL NOT NULL, small_icon_g REAL NOT NULL, small_icon_b REAL NOT NULL, small_icon_a REAL NOT NULL,"
    " large_icon TEXT NOT NULL)";

constexpr const char* kInsert =
    "INSERT OR REPLACE INTO notifications (id, fire_at_ms, title, message, sound, vibration, light, ticker,"
    " small_icon, small_icon_r, small_icon_g, small_icon_b, small_icon_a, large_icon)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";

// The comparison is strict: a reminder due exactly now counts as fired. Fired rows stay in the
// table, hidden by this test, until cancelAll() deletes them or their id is scheduled again.
constexpr const char* kPending =
    "SELECT id, fire_at_ms, title, message, sound, vibration, light, ticker, small_icon,"
    " small_icon_r, small_icon_g, small_icon_b, small_icon_a, large_icon"
    " FROM notifications WHERE fire_at_ms > ?1 ORDER BY fire_at_ms, id";

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Notifications::Clock::now().time_since_epoch()).count();
}

std::vector<PendingNotification> readPending(const sql::Db& db) {
    // Column indexes start at 0 and follow kPending, while the parameters in schedule() start at
    // 1: the title is column 2 here and parameter 3 there.
    sql::Stmt select(db, kPending);
    select.bindInt(1, nowMs());
    std::vector<PendingNotification> out;
    while (select.step()) {
        PendingNotification p;
        LocalNotification& n = p.notification;
        n.id = static_cast<int>(select.columnInt(0));
        p.fireAtMs = select.columnInt(1);
        n.title = select.columnText(2);
        n.message = select.columnText(3);
        n.sound = select.columnInt(4) != 0;
        n.vibration = select.columnInt(5) != 0;
        n.light = select.columnInt(6) != 0;
        n.ticker = select.columnText(7);
        n.smallIcon = select.columnText(8);
        n.smallIconColor = Color(static_cast<float>(select.columnDouble(9)), static_cast<float>(select.columnDouble(10)),
                                 static_cast<float>(select.columnDouble(11)), static_cast<float>(select.columnDouble(12)));
        n.largeIcon = select.columnText(13);
        out.push_back(std::move(p));
    }
    return out;
}

sql::Db openStore(const std::filesystem::path& file) {
    sql::Db db = sql::Db::open(file);
    // This first real use makes SQLite read the file, so one that is no database fails here,
    // before it can become the run's store.
    db.exec(kSchema);
    return db;
}

// The store of this run: a file once the app has opened one, else memory.
struct Store {
    sql::Db db;
    std::filesystem::path file;  // empty: in memory
};

std::unique_ptr<Store>& current() {
    static std::unique_ptr<Store> store;
    return store;
}

Store& store() {
    auto& s = current();
    // Also the way back after a failed open(), which leaves the slot null.
    if (!s) s = std::make_unique<Store>(Store{openStore(":memory:"), {}});
    return *s;
}

}  // namespace

bool Notifications::schedule(const LocalNotification& n, std::chrono::milliseconds delay) {
    // A delay of -5000 ms becomes 0, so the fire time is the present moment and pending() does not
    // list the reminder.
    if (delay.count() < 0) delay = std::chrono::milliseconds(0);
    const int64_t fireAt = nowMs() + delay.count();
    // Recorded before the insert, so a failure shows as this event followed by
    // "notifications.scheduleFailed". Dividing by 1000.0 keeps fractions: 1500 ms is logged as
    // 1.5.
    EventLog::record("notifications.schedule",
                     {{"id", n.id},
                      {"delaySeconds", static_cast<double>(delay.count()) / 1000.0},
                      {"fireAt", formatUtc(fireAt)},
                      {"title", n.title},
                      {"message", n.message},
                      {"sound", n.sound},
                      {"vibration", n.vibration},
                      {"light", n.light},
                      {"ticker", n.ticker},
                      {"smallIcon", n.smallIcon},
                      {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
                      {"largeIcon", n.largeIcon}});
    try {
        // store() is called inside the try because it may have to open the in-memory database
        // first, which can fail as well.
        sql::Stmt insert(store().db, kInsert);
        insert.bindInt(1, n.id)
            .bindInt(2, fireAt)
            .bindText(3, n.title)
            .bindText(4, n.message)
            .bindInt(5, n.sound)
            .bindInt(6, n.vibration)
            .bindInt(7, n.light)
            .bindText(8, n.ticker)
            .bindText(9, n.smallIcon)
            .bindDouble(10, n.smallIconColor.r)
            .bindDouble(11, n.smallIconColor.g)
            .bindDouble(12, n.smallIconColor.b)
            .bindDouble(13, n.smallIconColor.a)
            .bindText(14, n.largeIcon);
        insert.run();
    } catch (const std::exception& e) {
        Log::error("reminder {} could not be scheduled: {}", n.id, e.what());
        EventLog::record("notifications.scheduleFailed", {{"id", n.id}, {"error", e.what()}});
        return false;
    }
    Log::info("reminder {} scheduled for {}", n.id, formatUtc(fireAt));
    return true;
}

int Notifications::cancelAll() {
    int cancelled = 0;
    try {
        Store& s = store();
        // Counted before the delete, and only those still to fire. The delete clears fired rows
        // too, so more rows may go than the number returned.
        cancelled = static_cast<int>(readPending(s.db).size());
        s.db.exec("DELETE FROM notifications");
    } catch (const std::exception& e) {
        Log::error("reminders could not be cancelled: {}", e.what());
    }
    EventLog::record("notifications.cancelAll", {{"cancelled", cancelled}});
    return cancelled;
}

std::vector<PendingNotification> Notifications::pending() {
    try {
        return readPending(store().db);
    } catch (const std::exception& e) {
        // The caller gets the same empty list as when nothing is pending; only the log tells the
        // two apart.
        Log::error("pending reminders could not be read: {}", e.what());
        return {};
    }
}

void Notifications::open(const std::filesystem::path& file) {
    auto& s = current();
    // Reminders held in memory are dropped here, not carried over into the file.
    s.reset();
    if (file.empty()) return;
    try {
        s = std::make_unique<Store>(Store{openStore(file), file});
    } catch (const sql::Error& e) {
        Log::error("cannot open the reminder store {} ({}); this run keeps reminders in memory only", file.string(),
                   sqlite3_errstr(e.code()));
    } catch (const std::exception& e) {
        Log::error("cannot open the reminder store {} ({}); this run keeps reminders in memory only", file.string(),
                   e.what());
    }
}

std::vector<PendingNotification> Notifications::pendingIn(const std::filesystem::path& file) {
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::exists(file, ec)) return {};
    try {
        // Read-only, and without kSchema, so looking at a file neither creates nor alters anything
        // in it.
        const sql::Db db = sql::Db::open(file, SQLITE_OPEN_READONLY);
        return readPending(db);
    } catch (const sql::Error& e) {
        throw std::runtime_error(fmt::format("cannot read the reminders in {}: {}", file.string(), e.what()));
    }
}

std::string formatUtc(int64_t unixMs) {
    // Whole seconds only: 1714564800500 becomes 1714564800, printed as "2024-05-01 12:00:00 UTC".
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // A four-digit year gives 23 characters and the closing null, which fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

void registerNotifications() {
    Registry::addResetHook([] {
        // The first test guards against a null slot. After the reset, the next store() call starts
        // with an empty table.
        if (current() && current()->file.empty()) current().reset();
    });
}

}  // namespace vt
