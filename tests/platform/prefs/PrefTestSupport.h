#pragma once
// Shared helpers for the prefs tests: a real temp folder per test, raw file
// access, a second SQLite connection, and captured stderr / log lines.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/prefs/Sqlite.h"
#include "support/TempDir.h"

namespace vt::test {

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline std::filesystem::path withSuffix(std::filesystem::path p, std::string_view suffix) {
    p += suffix;
    return p;
}

// First column of the first row, as text ("" when there is no row).
inline std::string queryText(const sql::Db& db, const char* query) {
    sql::Stmt s(db, query);
    return s.step() ? s.columnText(0) : std::string();
}

inline std::string queryText(const std::filesystem::path& file, const char* query) {
    return queryText(sql::Db::open(file), query);
}

// Collects what is written to std::cerr while alive.
class CaptureCerr {
public:
    CaptureCerr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CaptureCerr() { std::cerr.rdbuf(old_); }
    CaptureCerr(const CaptureCerr&) = delete;
    CaptureCerr& operator=(const CaptureCerr&) = delete;
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// Log lines of `level` written after `since` that contain every one of `parts`.
template <class... S>
int countLog(uint64_t since, LogLevel level, const S&... parts) {
    int n = 0;
    for (const LogLine& line : Log::since(since)) {
        if (line.level != level) continue;
        if ((... && (line.text.find(std::string_view(parts)) != std::string::npos))) ++n;
    }
    return n;
}

}  // namespace vt::test
