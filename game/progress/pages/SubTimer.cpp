#include "game/progress/pages/SubTimer.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include <fmt/format.h>

#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void SubTimer::reflect(Reflector<SubTimer>& r) {
    r.field("prefString", &SubTimer::prefString);
    r.field("hoursToGo", &SubTimer::hoursToGo);
    r.field("minuteToGo", &SubTimer::minuteToGo);
    r.field("secondsToGo", &SubTimer::secondsToGo);
    r.field("shouldContinuToNextTime", &SubTimer::shouldContinuToNextTime);
    r.field("updateDelay", &SubTimer::updateDelay);
    r.field("text", &SubTimer::text);
    r.field("keys", &SubTimer::keys);
    r.field("dicKeyType", &SubTimer::dicKeyType);
    r.field("emptyText", &SubTimer::emptyText);
    r.field("initialized", &SubTimer::initialized);
    r.field("lastTime", &SubTimer::lastTime);
    r.field("timeText", &SubTimer::timeText);
    r.field("strockTimeTxt", &SubTimer::strockTimeTxt);
    r.field("timeTextGui", &SubTimer::timeTextGui);
    r.op("StartNextTime", &SubTimer::StartNextTime);
    r.op("RefreshLabel", &SubTimer::RefreshLabel);
}

namespace {

using Clock = std::chrono::system_clock;

constexpr int kLeastGrant = 2;
constexpr int kMostGrant = 11;
// First-run set-up arms a bonus up to 72 hours ahead; a moment further off
// than that plus one period can only come from a clock that was set back.
constexpr std::chrono::hours kFurthestArmedAhead{72};

// 2, plus one for each whole period overdue, at most 11. Without a period
// there is nothing to count: the least grant.
int energyForOverdue(double overdueMinutes, int periodMinutes) {
    if (periodMinutes <= 0) return kLeastGrant;
    for (int k = kMostGrant; k > kLeastGrant; --k)
        if (overdueMinutes >= static_cast<double>(periodMinutes) * (k - kLeastGrant)) return k;
    return kLeastGrant;
}

// Whole seconds left, as the label shows them: days alone once there is a
// day; hours once there is an hour.
std::string timeLeftText(long long seconds) {
    const long long days = seconds / 86400;
    if (days >= 1) return fmt::format("{} Days", days);
    const long long hours = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    const long long secs = seconds % 60;
    if (hours >= 1) return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
    return fmt::format("{:02}:{:02}", minutes, secs);
}

// `format` with each {n} (or {n:anything}) replaced by values[n]; "{{" and
// "}}" are braces. False when a placeholder names no value; it is left as written.
bool fillPlaceholders(const std::string& format, const std::vector<std::string>& values, std::string& out) {
    bool allFound = true;
    out.clear();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = format.find('}', i);
        size_t digitsEnd = i + 1;
        while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9') ++digitsEnd;
        const bool placeholder = close != std::string::npos && digitsEnd > i + 1 && digitsEnd <= close &&
                                 (format[digitsEnd] == '}' || format[digitsEnd] == ':') && digitsEnd - i <= 4;
        if (!placeholder) {
            out += c;
            continue;
        }
        const size_t index = std::stoul(format.substr(i + 1, digitsEnd - i - 1));
        if (index < values.size()) {
            out += values[index];
        } else {
            out.append(format, i, close - i + 1);
            allFound = false;
        }
        i = close;
    }
    return allFound;
}

std::chrono::seconds periodOf(const SubTimer& t) {
    return std::chrono::hours(t.hoursToGo) + std::chrono::minutes(t.minuteToGo) + std::chrono::seconds(t.secondsToGo);
}

}  // namespace

void SubTimer::awake() {
    if (initialized) return;
    initialized = true;
    lootWords[dicKeyType] = [self = Ref<SubTimer>(this)] { return self ? self->RemainingTime() : std::string(); };
}

void SubTimer::update() {
    if (updateDelay <= 0 || Time::unscaledTime() - lastTime < updateDelay) return;
    lastTime = Time::unscaledTime();
    RefreshLabel();
}

void SubTimer::RefreshLabel() {
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const std::string& name : keys) {
        const auto word = lootWords.find(name);
        values.push_back(word != lootWords.end() && word->second ? word->second() : emptyText);
    }
    std::string label;
    if (!fillPlaceholders(text, values, label) && !warnedAboutLabel_) {
        warnedAboutLabel_ = true;
        Log::warn("countdown '{}': its label '{}' has a placeholder beyond its {} key(s)", gameObject().path(), text,
                  keys.size());
    }
    if (timeText) {
        timeText->text = label;
        if (strockTimeTxt) strockTimeTxt->text = label;
    }
    if (timeTextGui) timeTextGui->text = label;
}

std::string SubTimer::RemainingTime() {
    const keys::TextKey key = keys::countdown(prefString);
    const auto now = Clock::now();
    const std::chrono::seconds period = periodOf(*this);

    DateTime due;
    if (const auto stored = key.exists() ? parseDateTime(key.get()) : std::nullopt) {
        due = *stored;
    } else {
        // Absent or unreadable: due now (readDueTime names an unreadable one
        // in the log). The moment is stored, so that a countdown that does
        // not re-arm grants for it once and then waits like any other.
        due = readDueTime(prefString);
        key.set(formatDateTime(due));
    }

    const auto left = due - now;
    if (left > std::max(period, std::chrono::seconds::zero()) + kFurthestArmedAhead) {
        Log::warn("countdown '{}' was due {} but the clock says {}: the clock was set back; it restarts from now",
                  prefString, formatDateTime(due), formatDateTime(now));
        key.set(formatDateTime(now + period));
        return timeLeftText(std::max(period, std::chrono::seconds::zero()).count());
    }
    if (left <= Clock::duration::zero()) {
        const auto overdue = std::chrono::duration_cast<std::chrono::seconds>(now - due).count();
        return expire(overdue, formatDateTime(due));
    }
    return timeLeftText(std::chrono::duration_cast<std::chrono::seconds>(left).count());
}

std::string SubTimer::expire(long long overdueSeconds, const std::string& dueText) {
    const int energy = energyForOverdue(static_cast<double>(overdueSeconds) / 60.0, minuteToGo);
    if (shouldContinuToNextTime) {
        wallet::credit(keys::NoOfEnergies, energy);
        keys::countdown(prefString).set(formatDateTime(Clock::now() + periodOf(*this)));
    } else {
        // It stays expired until StartNextTime: its energy is granted once,
        // and the record of it outlives the run.
        const keys::TextKey granted = keys::countdownGranted(prefString);
        if (granted.get() != dueText) {
            wallet::credit(keys::NoOfEnergies, energy);
            granted.set(dueText);
        }
    }
    sendToOthers("GainSomethingByTime");
    return emptyText;
}

void SubTimer::StartNextTime() {
    keys::countdown(prefString).set(formatDateTime(Clock::now() + periodOf(*this)));
    sendToOthers("TimeResetUpdateYourStuff");
}

// Like a message to the object: every other component that has the
// operation runs it; none has to.
void SubTimer::sendToOthers(const char* message) {
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components())
        if (c.get() != this && c->type().operation(message)) receivers.emplace_back(c.get());
    for (const Ref<Component>& c : receivers) {
        if (!c) continue;
        try {
            callOperation(*c, message, nlohmann::json::array());
        } catch (const std::exception& e) {
            Log::error("countdown '{}': {}.{} failed: {}", gameObject().path(), c->typeName(), message, e.what());
        }
    }
}

}  // namespace vt
