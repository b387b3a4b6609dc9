#pragma once
// Shared pieces of the service stand-in tests: settings and log quiet and
// clean around each test, and readers for the log and the event log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace vt::test {

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        Log::setStderrLevel(LogLevel::Error);
        Settings::clear();
        logStart_ = Log::lastSeq();
        eventStart_ = EventLog::lastSeq();
    }
    ~ServicesTest() override {
        Settings::clear();
        Log::setStderrLevel(LogLevel::Info);
    }

    // Events recorded since the test started, of every kind or of one.
    std::vector<Event> events(const std::string& kind = {}) const {
        std::vector<Event> out;
        for (auto& e : EventLog::since(eventStart_))
            if (kind.empty() || e.kind == kind) out.push_back(e);
        return out;
    }
    int logCount(const std::string& needle, LogLevel level) const {
        int n = 0;
        for (const auto& line : Log::since(logStart_))
            if (line.level == level && line.text.find(needle) != std::string::npos) ++n;
        return n;
    }

private:
    uint64_t logStart_ = 0;
    uint64_t eventStart_ = 0;
};

}  // namespace vt::test
