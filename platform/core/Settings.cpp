#include "platform/core/Settings.h"

#include <fstream>
#include <mutex>
#include <set>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace vt {
namespace {

struct SettingsState {
    std::mutex mutex;
    nlohmann::json values = nlohmann::json::object();
    std::vector<SettingInfo> declared;
    std::set<std::string> reported;
    uint64_t generation = 1;
};

SettingsState& state() {
    static SettingsState s;
    return s;
}

const nlohmann::json* lookup(const nlohmann::json& root, const std::string& key) {
    if (auto it = root.find(key); it != root.end()) return &*it;  // a flat "a.b" key wins
    const nlohmann::json* cur = &root;
    size_t start = 0;
    while (start <= key.size()) {
        const size_t dot = key.find('.', start);
        const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(part);
        if (it == cur->end()) return nullptr;
        cur = &*it;
        if (dot == std::string::npos) return cur;
        start = dot + 1;
    }
    return nullptr;
}

}  // namespace

bool Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        clear();
        return true;  // no file: every setting keeps its default
    }
    try {
        loadJson(readJson(in));
        Log::info("settings read from {}", file.string());
        return true;
    } catch (const std::exception& e) {
        Log::error("settings file {} is not valid JSON ({}); using the defaults", file.string(), e.what());
        clear();
        return false;
    }
}

void Settings::loadJson(const nlohmann::json& doc) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!doc.is_object()) {
        Log::error("settings must be a JSON object; using the defaults");
        s.values = nlohmann::json::object();
    } else {
        s.values = doc;
    }
    s.reported.clear();
    ++s.generation;
}

void Settings::clear() { loadJson(nlohmann::json::object()); }

std::optional<nlohmann::json> Settings::raw(const std::string& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const nlohmann::json* v = lookup(s.values, key);
    if (!v) return std::nullopt;
    return *v;
}

void Settings::set(const std::string& key, nlohmann::json value) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.values[key] = std::move(value);
    ++s.generation;
}

std::vector<SettingInfo> Settings::declared() {
    std::lock_guard lock(state().mutex);
    return state().declared;
}

void Settings::declare(SettingInfo info) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& d : s.declared)
        if (d.key == info.key) return;
    s.declared.push_back(std::move(info));
}

uint64_t Settings::generation() {
    std::lock_guard lock(state().mutex);
    return state().generation;
}

void detail::reportBadSetting(const std::string& key, const nlohmann::json& defaultValue) {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.reported.insert(key).second) return;
    }
    // The value itself is not printed: some settings are ids or keys.
    Log::error("setting '{}' has the wrong type; using the default (a {})", key, defaultValue.type_name());
}

}  // namespace vt
