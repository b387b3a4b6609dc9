/*
 * Formats each log line once and sends it to stderr, an optional file and a bounded in-memory
 * ring. Writers and readers share one lazily built state behind a single mutex, so sequence order
 * matches output order. The frame number sits outside that lock as an atomic, and each write
 * stamps the latest value on its line.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace vt {
namespace {

constexpr size_t kRingSize = 4096;
constexpr uintmax_t kRotateBytes = 8u << 20;  // a log.txt this large is kept as log.txt.1 and started afresh

// Relaxed order is enough: the number only labels lines and publishes no other data.
std::atomic<int64_t> g_frame{0};

std::string clockText() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec, ms);
}

struct LogState {
    std::mutex mutex;  // the async scene loader may log from its worker thread
    std::deque<LogLine> ring;
    uint64_t seq = 0;
    std::ofstream file;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
    // Set when state() is first called; the steady clock keeps line times from jumping when the
    // system clock is changed.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    LogLine line;
    // Numbers start at 1, so since(0) returns the whole ring.
    line.seq = ++s.seq;
    line.level = level;
    line.time = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    line.frame = g_frame.load(std::memory_order_relaxed);
    line.text = std::move(text);
    const std::string formatted =
        fmt::format("{} #{} {:5} {}\n", clockText(), line.frame, toString(level), line.text);
    if (s.stderrEnabled && level >= s.stderrLevel) std::fputs(formatted.c_str(), stderr);
    if (s.file.is_open()) {
        s.file << formatted;
        // Flushed per line so that a crash of the process loses none already written.
        s.file.flush();
    }
    // Moved last, as the formatting above still reads line.text. After 5000 lines with no clear,
    // the ring holds 905 to 5000.
    s.ring.push_back(std::move(line));
    if (s.ring.size() > kRingSize) s.ring.pop_front();
}

void Log::setFile(const std::filesystem::path& file) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    if (file.empty()) return;
    std::error_code ec;
    // A failed size query returns the largest uintmax_t, which passes the comparison; !ec keeps a
    // missing file from being renamed.
    if (std::filesystem::file_size(file, ec) > kRotateBytes && !ec) std::filesystem::rename(file, file.string() + ".1", ec);
    s.file.open(file, std::ios::app);
}

void Log::setFrame(int64_t frame) { g_frame.store(frame, std::memory_order_relaxed); }

void Log::setStderrLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

void Log::setStderrEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().stderrEnabled = enabled;
}

std::vector<LogLine> Log::since(uint64_t since) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    for (const auto& l : s.ring)
        if (l.seq > since) out.push_back(l);
    return out;
}

uint64_t Log::lastSeq() {
    std::lock_guard lock(state().mutex);
    return state().seq;
}

// Leaves seq running, so a reader's last seen number stays valid after a clear.
void Log::clearRing() {
    std::lock_guard lock(state().mutex);
    state().ring.clear();
}

}  // namespace vt
