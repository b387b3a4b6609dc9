#pragma once
// EventLog: what the phone-service stand-ins and the silent audio backend
// did, in order, for the driver's "events" command and events.jsonl.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vt {

struct Event {
    uint64_t seq = 0;
    int64_t frame = 0;
    double time = 0;  // scaled game time
    std::string kind;
    nlohmann::json data;
    nlohmann::json toJson() const;
};

class EventLog {
public:
    static uint64_t record(std::string kind, nlohmann::json data = nlohmann::json::object());
    static std::vector<Event> since(uint64_t seq);
    static uint64_t lastSeq();
    // Also append every event as a JSON line to this file (empty: stop).
    static void setFile(const std::filesystem::path& file);
    static void clear();
};

}  // namespace vt
