#pragma once
// Reading JSON that comes from outside (driver lines, prefs imports, scenes,
// prefabs, settings, the scene list). Nesting is limited while parsing, so a
// hostile document cannot exhaust the stack of whatever walks it later, and
// every failure comes back as one exception type. jsonPrefix() quotes a
// value in an error message without printing all of it.

#include <cstddef>
#include <cstdint>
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

namespace detail {
// The quick reader behind readJson(string_view), for readers that take a
// document apart as they go. Every call returns false on anything it does
// not take (a syntax error, a number out of range, too deep): the caller
// then gives up and reads the text again through readJson, which reports it.
// `depth` is the nesting of the container the value sits in.
class JsonCursor {
public:
    JsonCursor(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool document(nlohmann::json& out);  // the whole text as one value
    bool value(nlohmann::json& out, int depth);
    bool string(std::string& s);  // at the opening quote
    bool boolean(bool& out);

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Skips space, then takes `c` if it is next.
    bool take(char c) {
        skipSpace();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // The next character after space, or 0 at the end.
    char next() {
        skipSpace();
        return p_ == end_ ? '\0' : *p_;
    }
    bool atEnd() const { return p_ == end_; }
    const char* position() const { return p_; }
    const char* limit() const { return end_; }
    void seek(const char* p) { p_ = p; }

private:
    bool literal(const char* word, size_t n);
    bool object(nlohmann::json& out, int depth);
    bool array(nlohmann::json& out, int depth);
    bool hex4(uint32_t& v);
    bool utf8(std::string& s);
    bool number(nlohmann::json& out);

    const char* p_;
    const char* end_;
};
}  // namespace detail

// `j` as compact JSON, cut to at most `limit` characters (ending in "...").
// Never prints more than it keeps, whatever the value's size.
std::string jsonPrefix(const nlohmann::json& j, size_t limit = 60);

}  // namespace vt
