/*
 * Each toast is logged, recorded as an event and queued, with the oldest dropped beyond kKeep. The
 * total keeps counting past that limit, so it changes even when the queue's length does not.
 */
#include "platform/services/Toast.h"

#include <deque>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"

namespace vt {
namespace {

std::deque<std::string>& shown() {
    static std::deque<std::string> texts;
    return texts;
}

uint64_t& shownTotal() {
    static uint64_t n = 0;
    return n;
}

}  // namespace

void Toast::show(std::string text) {
    Log::info("toast: {}", text);
    EventLog::record("toast", {{"text", text}});
    auto& texts = shown();
    // The move comes last because both logs read the text first.
    texts.push_back(std::move(text));
    ++shownTotal();
    while (texts.size() > kKeep) texts.pop_front();
}

std::vector<std::string> Toast::recent() { return {shown().begin(), shown().end()}; }

void Toast::clear() {
    shown().clear();
    shownTotal() = 0;
}

uint64_t Toast::shownCount() { return shownTotal(); }

}  // namespace vt
