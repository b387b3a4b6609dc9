#pragma once
// Thin RAII layer over the SQLite C API for the prefs store: one owner per
// connection and per statement, errors as exceptions carrying SQLite's code.
// Statement text handed to these functions is always a constant of ours;
// anything that comes from outside is bound as a parameter.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace vt::sql {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }  // extended result code
    // The file's bytes are not a usable database (as opposed to a locked,
    // missing or unwritable file, which says nothing about its contents).
    bool isCorruption() const;

private:
    int code_;
};

class Db {
public:
    Db() = default;
    static Db open(const std::filesystem::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);

    sqlite3* get() const { return db_.get(); }
    explicit operator bool() const { return db_ != nullptr; }
    void close() { db_.reset(); }

    // Runs constant SQL (pragmas, schema) that takes no parameters.
    void exec(const char* sql);
    // Throws Error with the connection's current message.
    [[noreturn]] void fail(int code, std::string_view context) const;
    bool inTransaction() const { return db_ && sqlite3_get_autocommit(db_.get()) == 0; }

private:
    struct Close {
        void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

class Stmt {
public:
    // persistent: the statement lives as long as the store, so tell SQLite
    // not to carve it out of the short-lived lookaside memory.
    Stmt(const Db& db, const char* sql, bool persistent = false);

    Stmt& bindInt(int index, std::int64_t v);
    Stmt& bindDouble(int index, double v);
    Stmt& bindText(int index, std::string_view v);

    // true while a row is available, false once done.
    bool step();
    // Steps to completion and resets, for statements that return no rows.
    void run();
    // Releases the statement's read/write position and its bindings, so a
    // finished statement never pins a snapshot of the database.
    void reset() noexcept;

    int columnType(int col) const { return sqlite3_column_type(stmt_.get(), col); }
    std::int64_t columnInt(int col) const { return sqlite3_column_int64(stmt_.get(), col); }
    double columnDouble(int col) const { return sqlite3_column_double(stmt_.get(), col); }
    std::string columnText(int col) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
    };
    const Db* db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

// Resets a statement when the scope ends, including by an exception.
class ResetOnExit {
public:
    explicit ResetOnExit(Stmt& s) : s_(s) {}
    ~ResetOnExit() { s_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Stmt& s_;
};

}  // namespace vt::sql
