#pragma once
// Reading JSON that comes from outside (driver lines, prefs imports, scenes,
// prefabs, settings, the scene list). Nesting is limited while parsing, so a
// hostile document cannot exhaust the stack of whatever walks it later, and
// every failure comes back as one exception type. jsonPrefix() quotes a
// value in an error message without printing all of it.

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vt {

// Arrays and objects inside one another; deeper documents are refused.
constexpr int kMaxJsonDepth = 64;

// Not JSON, nested too deep, or a number beyond double range.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::json readJson(std::string_view text);
nlohmann::json readJson(std::istream& in);

// `j` as compact JSON, cut to at most `limit` characters (ending in "...").
// Never prints more than it keeps, whatever the value's size.
std::string jsonPrefix(const nlohmann::json& j, size_t limit = 60);

}  // namespace vt
