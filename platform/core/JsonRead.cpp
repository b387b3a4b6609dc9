#include "platform/core/JsonRead.h"

#include <istream>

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

json readJson(std::string_view text) { return parseLimited(text); }

json readJson(std::istream& in) { return parseLimited(in); }

std::string jsonPrefix(const json& j, size_t limit) {
    if (limit < 4) limit = 4;
    std::string out;
    appendPrefix(j, out, limit);
    if (out.size() > limit) out = out.substr(0, limit - 3) + "...";
    return out;
}

}  // namespace vt
