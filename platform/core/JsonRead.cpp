#include "platform/core/JsonRead.h"

#include <charconv>
#include <cstdint>
#include <istream>
#include <vector>

namespace vt {

namespace {

using nlohmann::json;

constexpr size_t kMaxMessage = 160;

// The library's own DOM builder, counting how deep it is.
class DepthLimitedSax : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    explicit DepthLimitedSax(json& root) : Base(root, true) {}

    bool start_object(std::size_t n) {
        enter();
        return Base::start_object(n);
    }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        enter();
        return Base::start_array(n);
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

private:
    void enter() {
        if (++depth_ > kMaxJsonDepth)
            throw JsonReadError("nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects");
    }
    int depth_ = 0;
};

template <class Input> json parseLimited(Input&& in) {
    json root;
    DepthLimitedSax sax(root);
    try {
        json::sax_parse(std::forward<Input>(in), &sax);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers beyond double range (out_of_range 406);
        // the library quotes what it read, which may be long.
        std::string what = e.what();
        if (what.size() > kMaxMessage) what = what.substr(0, kMaxMessage - 3) + "...";
        throw JsonReadError(what);
    }
    return root;
}


}  // namespace

// A quicker reader for the common case: plain, valid JSON within the nesting
// limit, giving the same values the library's parser would. It gives up on
// anything else (a syntax error, a byte order mark, a number it cannot take
// exactly, too deep) and the library reads the text again, so every error
// and every odd case is reported and handled exactly as the library does.

bool detail::JsonCursor::document(json& out) {
    skipSpace();
    if (!value(out, 0)) return false;
    skipSpace();
    return p_ == end_;
}

bool detail::JsonCursor::literal(const char* word, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::char_traits<char>::compare(p_, word, n) != 0) return false;
    p_ += n;
    return true;
}

bool detail::JsonCursor::value(json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
            if (!literal("true", 4)) return false;
            out = true;
            return true;
        case 'f':
            if (!literal("false", 5)) return false;
            out = false;
            return true;
        case 'n':
            if (!literal("null", 4)) return false;
            out = nullptr;
            return true;
        default: return number(out);
    }
}

bool detail::JsonCursor::boolean(bool& out) {
    if (literal("true", 4)) {
        out = true;
        return true;
    }
    if (literal("false", 5)) {
        out = false;
        return true;
    }
    return false;
}

bool detail::JsonCursor::object(json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    out = json::object();
    auto& members = *out.get_ptr<json::object_t*>();
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
        ++p_;
        return true;
    }
    std::string key;
    for (;;) {
        skipSpace();
        if (p_ == end_ || *p_ != '"') return false;
        key.clear();
        if (!string(key)) return false;
        skipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        skipSpace();
        // Written documents mostly list keys in order, so the end is the
        // likely place. A repeated key keeps its last value, as the
        // library does: value() replaces whatever the slot held.
        const auto slot = members.try_emplace(members.end(), key);
        if (!value(slot->second, depth)) return false;
        skipSpace();
        if (p_ == end_) return false;
        if (*p_ == ',') {
            ++p_;
            continue;
        }
        if (*p_ != '}') return false;
        ++p_;
        return true;
    }
}

namespace {
// Items of the arrays being read on this thread, innermost last: each array
// is made once at its full size instead of growing item by item.
thread_local std::vector<json> t_items;
}  // namespace

bool detail::JsonCursor::array(json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    skipSpace();
    if (p_ != end_ && *p_ == ']') {
        ++p_;
        out = json::array();
        return true;
    }
    std::vector<json>& items = t_items;
    const size_t base = items.size();
    struct Trim {
        std::vector<json>& items;
        size_t base;
        ~Trim() { items.resize(base); }
    } trim{items, base};
    for (;;) {
        skipSpace();
        // Read aside: arrays inside it use the same list and may move it.
        json item;
        if (!value(item, depth)) return false;
        items.push_back(std::move(item));
        skipSpace();
        if (p_ == end_) return false;
        if (*p_ == ',') {
            ++p_;
            continue;
        }
        if (*p_ != ']') return false;
        ++p_;
        const auto first = items.begin() + static_cast<ptrdiff_t>(base);
        out = json::array_t(std::make_move_iterator(first), std::make_move_iterator(items.end()));
        return true;
    }
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool detail::JsonCursor::hex4(uint32_t& v) {
    if (end_ - p_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexDigit(p_[i]);
        if (h < 0) return false;
        v = v * 16 + static_cast<uint32_t>(h);
    }
    p_ += 4;
    return true;
}

// One well-formed UTF-8 sequence (RFC 3629) starting at p_, copied.
bool detail::JsonCursor::utf8(std::string& s) {
    const auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char c = b(0);
    int n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c == 0xE0) n = 2, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) n = 2;
    else if (c == 0xED) n = 2, hi = 0x9F;
    else if (c >= 0xEE && c <= 0xEF) n = 2;
    else if (c == 0xF0) n = 3, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 3;
    else if (c == 0xF4) n = 3, hi = 0x8F;
    else return false;
    if (end_ - p_ <= n) return false;
    if (b(1) < lo || b(1) > hi) return false;
    for (int i = 2; i <= n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return false;
    s.append(p_, static_cast<size_t>(n + 1));
    p_ += n + 1;
    return true;
}

bool detail::JsonCursor::string(std::string& s) {
    ++p_;  // the opening quote
    for (;;) {
        const char* run = p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
               static_cast<unsigned char>(*p_) < 0x80)
            ++p_;
        s.append(run, static_cast<size_t>(p_ - run));
        if (p_ == end_) return false;
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        if (c < 0x20) return false;
        if (c >= 0x80) {
            if (!utf8(s)) return false;
            continue;
        }
        ++p_;  // the backslash
        if (p_ == end_) return false;
        const char e = *p_++;
        switch (e) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': {
                uint32_t c1 = 0;
                if (!hex4(c1)) return false;
                if (c1 >= 0xDC00 && c1 <= 0xDFFF) return false;
                if (c1 >= 0xD800 && c1 <= 0xDBFF) {
                    uint32_t c2 = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                    p_ += 2;
                    if (!hex4(c2) || c2 < 0xDC00 || c2 > 0xDFFF) return false;
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                }
                appendUtf8(s, c1);
                break;
            }
            default: return false;
        }
    }
}

bool detail::JsonCursor::number(json& out) {
    const char* start = p_;
    bool negative = false, real = false;
    if (p_ != end_ && *p_ == '-') {
        negative = true;
        ++p_;
    }
    if (p_ == end_ || !isDigit(*p_)) return false;
    if (*p_ == '0') ++p_;
    else
        while (p_ != end_ && isDigit(*p_)) ++p_;
    if (p_ != end_ && *p_ == '.') {
        real = true;
        ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        real = true;
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    // Out of range (an integer too long, a float that overflows or
    // underflows) is left to the library, which has its own rules for it.
    if (real) {
        double v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
    } else if (negative) {
        int64_t v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
    } else {
        uint64_t v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
    }
    return true;
}

namespace {

void appendString(const std::string& s, std::string& out, size_t limit) {
    const size_t room = limit > out.size() ? limit - out.size() : 0;
    out += json(s.substr(0, room + 1)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Stops as soon as `limit` characters are out: each level adds at least
// one, so the recursion is never deeper than the limit either.
void appendPrefix(const json& j, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            appendString(it.key(), out, limit);
            out += ':';
            appendPrefix(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            appendPrefix(*it, out, limit);
        }
        out += ']';
    } else if (j.is_string()) {
        appendString(j.get_ref<const std::string&>(), out, limit);
    } else {
        out += j.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

}  // namespace

json readJson(std::string_view text) {
    json quick;
    if (detail::JsonCursor(text.data(), text.data() + text.size()).document(quick)) return quick;
    return parseLimited(text);
}

json readJson(std::istream& in) { return parseLimited(in); }

std::string jsonPrefix(const json& j, size_t limit) {
    if (limit < 4) limit = 4;
    std::string out;
    appendPrefix(j, out, limit);
    if (out.size() > limit) out = out.substr(0, limit - 3) + "...";
    return out;
}

}  // namespace vt
