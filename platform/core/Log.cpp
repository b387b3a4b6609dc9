#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace vt {
namespace {

constexpr size_t kRingSize = 4096;

struct LogState {
    std::mutex mutex;  // the async scene loader may log from its worker thread
    std::deque<LogLine> ring;
    uint64_t seq = 0;
    std::ofstream file;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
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
    line.seq = ++s.seq;
    line.level = level;
    line.time = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    line.text = std::move(text);
    const std::string formatted = fmt::format("[{:10.3f}] {:5} {}\n", line.time, toString(level), line.text);
    if (s.stderrEnabled && level >= s.stderrLevel) std::fputs(formatted.c_str(), stderr);
    if (s.file.is_open()) {
        s.file << formatted;
        s.file.flush();
    }
    s.ring.push_back(std::move(line));
    if (s.ring.size() > kRingSize) s.ring.pop_front();
}

void Log::setFile(const std::filesystem::path& file) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    if (!file.empty()) s.file.open(file, std::ios::app);
}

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

void Log::clearRing() {
    std::lock_guard lock(state().mutex);
    state().ring.clear();
}

}  // namespace vt
