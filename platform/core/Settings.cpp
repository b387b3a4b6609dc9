/*
 * Keeps one process-wide table of JSON settings behind a single mutex, with the file it came from
 * and a list of declared settings. Loading replaces the whole table, while a set changes one key
 * in memory; both raise a generation number, so a reader can tell that values it holds may be
 * stale. Persisting also merges the one key into the file on disk. The mutex is not recursive, so
 * methods here call each other only while not holding it.
 */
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
    std::filesystem::path file;
};

// Built on first use, so code running during static initialisation in other files can already
// reach it.
SettingsState& state() {
    static SettingsState s;
    return s;
}

// Walks nested objects one dotted part at a time: for "audio.volume" the dot is at 5, so "audio"
// is entered, start becomes 6, and "volume", having no further dot, is returned. The pointer aims
// into `root`, so the caller must hold the lock until it has copied the value.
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
    bool ok = true;
    std::ifstream in(file);
    if (!in) {
        clear();  // no file: every setting keeps its default
    } else {
        try {
            loadJson(readJson(in));
            Log::info("settings read from {}", file.string());
        } catch (const std::exception& e) {
            Log::error("settings file {} is not valid JSON ({}); using the defaults", file.string(), e.what());
            clear();
            ok = false;
        }
    }
    // Recorded last because clear() empties the path. It is kept even when the file is missing,
    // which lets persist() create it.
    std::lock_guard lock(state().mutex);
    state().file = file;
    return ok;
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

void Settings::clear() {
    loadJson(nlohmann::json::object());
    std::lock_guard lock(state().mutex);
    state().file.clear();
}

std::optional<nlohmann::json> Settings::raw(const std::string& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const nlohmann::json* v = lookup(s.values, key);
    if (!v) return std::nullopt;
    // Copied out while the lock is held, as a later set or load may destroy the stored value.
    return *v;
}

void Settings::set(const std::string& key, nlohmann::json value) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Stored flat under the full key, dots included, so it overrides a nested value of the same
    // name in lookup().
    s.values[key] = std::move(value);
    ++s.generation;
}

std::filesystem::path Settings::file() {
    std::lock_guard lock(state().mutex);
    return state().file;
}

bool Settings::persist(const std::string& key, nlohmann::json value) {
    set(key, value);
    const std::filesystem::path path = file();
    if (path.empty()) return false;
    // Starts from the file's content, not the table in memory, so values that were only set() for
    // this run are not written out.
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path);
        try {
            doc = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            Log::error("settings file {} is not valid JSON ({}); '{}' is kept for this run only", path.string(), e.what(), key);
            return false;
        }
        if (!doc.is_object()) {
            Log::error("settings file {} is not a JSON object; '{}' is kept for this run only", path.string(), key);
            return false;
        }
    }
    doc[key] = std::move(value);
    // A new file renamed over the old one: a crash leaves one or the other whole.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        // The block's end closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out) {
            Log::error("cannot write the settings file {}; '{}' is kept for this run only", tmp.string(), key);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::error("cannot replace the settings file {} ({}); '{}' is kept for this run only", path.string(), ec.message(), key);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::vector<SettingInfo> Settings::declared() {
    std::lock_guard lock(state().mutex);
    return state().declared;
}

void Settings::declare(SettingInfo info) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The first declaration of a key wins; later ones are dropped.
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
        // Logs once per key until loadJson() empties the set.
        if (!s.reported.insert(key).second) return;
    }
    // The value itself is not printed: some settings are ids or keys.
    Log::error("setting '{}' has the wrong type; using the default (a {})", key, defaultValue.type_name());
}

}  // namespace vt
