#pragma once
// Log: timestamped lines to stderr and to log.txt in the data folder, plus an
// in-memory ring the automation driver reads by sequence number.
// Never pass a secret (ad ids, keys, tokens) to these functions.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace vt {

enum class LogLevel { Info, Warn, Error };

struct LogLine {
    uint64_t seq = 0;
    LogLevel level = LogLevel::Info;
    double time = 0;          // wall-clock seconds since launch
    int64_t frame = 0;
    std::string text;
};

class Log {
public:
    template <class... A> static void info(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void warn(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void error(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    static void write(LogLevel level, std::string text);

    // Also append every line to this file (empty path: stop writing to a file).
    static void setFile(const std::filesystem::path& file);
    // Lines below this level are not written to stderr (they still reach the ring and the file).
    static void setStderrLevel(LogLevel level);
    static void setStderrEnabled(bool enabled);
    // Lines with seq > since, oldest first (the ring keeps the newest few thousand).
    static std::vector<LogLine> since(uint64_t since);
    // The engine's frame number, shown on every line.
    static void setFrame(int64_t frame);
    static uint64_t lastSeq();
    static void clearRing();
};

const char* toString(LogLevel level);

}  // namespace vt
