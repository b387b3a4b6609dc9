#pragma once
// Analytics: the stand-in for the phone's analytics and crash-report
// services. Every event is appended as one JSON line to analytics.jsonl in
// the data folder (once the app has opened it) and recorded in the event log
// as "analytics.send". Callers pass names and plain values only: no id, key
// or token is ever sent here.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace vt {

class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Appends to `file` from now on; empty: the event log only.
    static void open(const std::filesystem::path& file);
    static void send(const std::string& service, const std::string& event, const nlohmann::json& params = nlohmann::json::object());
};

}  // namespace vt
