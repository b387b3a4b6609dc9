#pragma once
// Settings: values from settings.json, each declared where it is read with
// its default and a help text:
//
//   static const Setting<bool> openUrls("open_urls", false, "hand addresses to xdg-open");
//   if (openUrls.get()) ...
//
// Dotted keys ("ads.admob.fill_rate") reach into nested objects. A value of
// the wrong type logs an error once and the default applies.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vt {

struct SettingInfo {
    std::string key;
    nlohmann::json defaultValue;
    std::string help;
    bool secret = false;  // never printed (ad ids, keys)
};

class Settings {
public:
    // Replaces the loaded values; a missing file is not an error, a malformed one is (logged).
    static bool load(const std::filesystem::path& file);
    static void loadJson(const nlohmann::json& doc);
    static void clear();
    // The raw value of a key, if the file sets it.
    static std::optional<nlohmann::json> raw(const std::string& key);
    static void set(const std::string& key, nlohmann::json value);
    // set(), and written into the settings file last loaded (the player's
    // choices on the settings page outlive the run). The file is read again
    // and only this key changes in it; a file that does not parse is left
    // alone (the value then lasts for this run only). False when not written.
    static bool persist(const std::string& key, nlohmann::json value);
    // The file persist() writes to; empty before any load().
    static std::filesystem::path file();
    static std::vector<SettingInfo> declared();
    static void declare(SettingInfo info);
    static uint64_t generation();  // changes on every load or set
};

namespace detail {
template <class T> bool numberFits(const nlohmann::json& j);
}

template <class T> class Setting {
public:
    Setting(std::string key, T defaultValue, std::string help, bool secret = false)
        : key_(std::move(key)), default_(std::move(defaultValue)) {
        Settings::declare({key_, nlohmann::json(default_), std::move(help), secret});
    }

    T get() const {
        const auto value = Settings::raw(key_);
        if (!value) return default_;
        // A number the type cannot hold is a wrong value like any other
        // (converting it would be undefined).
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (!value->is_number() || !detail::numberFits<T>(*value)) {
                reportBadType();
                return default_;
            }
        }
        try {
            return value->template get<T>();
        } catch (const nlohmann::json::exception&) {
            reportBadType();
            return default_;
        }
    }
    const std::string& key() const { return key_; }
    const T& defaultValue() const { return default_; }

private:
    void reportBadType() const;
    std::string key_;
    T default_;
};

namespace detail {
template <class T> bool numberFits(const nlohmann::json& j) {
    if constexpr (std::is_floating_point_v<T>) {
        const double d = j.get<double>();
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (j.is_number_integer())
            return j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   (static_cast<uint64_t>(std::numeric_limits<T>::max()) >= static_cast<uint64_t>(INT64_MAX) ||
                    j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
        const double d = j.get<double>();
        // Exclusive top: for 64-bit types the maximum rounds up to 2^63 or 2^64.
        return std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
               d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    }
}
void reportBadSetting(const std::string& key, const nlohmann::json& defaultValue);
}

template <class T> void Setting<T>::reportBadType() const { detail::reportBadSetting(key_, nlohmann::json(default_)); }

}  // namespace vt
