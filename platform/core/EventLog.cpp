/*
 * Keeps the latest events in memory, each stamped with a sequence number, frame and time, and can
 * mirror them to a file. Recording numbers the event, writes and flushes its line if a file is
 * open, then stores it and drops the oldest beyond the limit. Readers poll by passing the last
 * number they saw.
 */
#include "platform/core/EventLog.h"

#include <deque>
#include <fstream>

#include "platform/core/Time.h"

namespace vt {
namespace {

constexpr size_t kKeep = 10000;

struct EventState {
    std::deque<Event> events;
    uint64_t seq = 0;
    std::ofstream file;
};

EventState& state() {
    static EventState s;
    return s;
}

}  // namespace

nlohmann::json Event::toJson() const {
    return {{"seq", seq}, {"frame", frame}, {"time", time}, {"kind", kind}, {"data", data}};
}

uint64_t EventLog::record(std::string kind, nlohmann::json data) {
    auto& s = state();
    Event e{++s.seq, Time::frameCount(), Time::timeAsDouble(), std::move(kind), std::move(data)};
    if (s.file.is_open()) {
        // Data from outside (remote documents, web pages) may hold bytes that are not UTF-8.
        s.file << e.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        s.file.flush();
    }
    s.events.push_back(std::move(e));
    if (s.events.size() > kKeep) s.events.pop_front();
    return s.seq;
}

std::vector<Event> EventLog::since(uint64_t seq) {
    std::vector<Event> out;
    for (const auto& e : state().events)
        if (e.seq > seq) out.push_back(e);
    return out;
}

uint64_t EventLog::lastSeq() { return state().seq; }

void EventLog::setFile(const std::filesystem::path& file) {
    auto& s = state();
    s.file.close();
    if (!file.empty()) s.file.open(file, std::ios::app);
}

// The counter stays, so numbers keep rising and a reader's remembered position remains valid after
// clearing.
void EventLog::clear() { state().events.clear(); }

}  // namespace vt
