/*
 * Opens SQLite connections, prepares statements and turns failing result codes into Error
 * exceptions. A Stmt keeps a pointer to its Db object, so that object has to stay at its address
 * while the statement is in use. Control usually runs from the bind calls through step() until it
 * gives false, then to reset(); run() does the last two for statements without rows.
 */
#include "platform/prefs/Sqlite.h"

#include <fmt/format.h>

namespace vt::sql {

bool Error::isCorruption() const {
    // Extended codes keep the primary code in their low byte: 267 & 0xff = 11, which is
    // SQLITE_CORRUPT.
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

Db Db::open(const std::filesystem::path& file, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db;
    db.db_.reset(raw);  // owned even on failure: SQLite hands back a handle to close
    if (rc != SQLITE_OK) {
        // SQLite leaves the handle null when it cannot allocate one; the message then comes from
        // the code.
        const std::string msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        throw Error(rc, fmt::format("cannot open {}: {}", file.string(), msg));
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

void Db::exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string msg = err ? err : sqlite3_errmsg(db_.get());
        // The message was copied first, because this frees the text err points to.
        sqlite3_free(err);
        throw Error(sqlite3_extended_errcode(db_.get()), fmt::format("{}: {}", sql, msg));
    }
}

void Db::fail(int code, std::string_view context) const {
    throw Error(code, fmt::format("{}: {}", context, db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code)));
}

Stmt::Stmt(const Db& db, const char* sql, bool persistent) : db_(&db) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db.get(), sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw, nullptr);
    stmt_.reset(raw);
    if (rc != SQLITE_OK) db.fail(sqlite3_extended_errcode(db.get()), sql);
}

Stmt& Stmt::bindInt(int index, std::int64_t v) {
    if (const int rc = sqlite3_bind_int64(stmt_.get(), index, v); rc != SQLITE_OK) db_->fail(rc, "bind");
    return *this;
}

Stmt& Stmt::bindDouble(int index, double v) {
    if (const int rc = sqlite3_bind_double(stmt_.get(), index, v); rc != SQLITE_OK) db_->fail(rc, "bind");
    return *this;
}

Stmt& Stmt::bindText(int index, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away after the call.
    const int rc = sqlite3_bind_text64(stmt_.get(), index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) db_->fail(rc, "bind");
    return *this;
}

bool Stmt::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_->fail(sqlite3_extended_errcode(db_->get()), sqlite3_sql(stmt_.get()));
}

void Stmt::run() {
    ResetOnExit reset(*this);
    while (step()) {
    }
}

void Stmt::reset() noexcept {
    sqlite3_reset(stmt_.get());
    // sqlite3_reset alone keeps the bound values.
    sqlite3_clear_bindings(stmt_.get());
}

std::string Stmt::columnText(int col) const {
    // Text first, then its length: SQLite's documented order, which keeps the
    // pointer valid (the other order may convert the value after measuring it).
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
    const int bytes = sqlite3_column_bytes(stmt_.get(), col);
    // A NULL column becomes an empty string.
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

}  // namespace vt::sql
