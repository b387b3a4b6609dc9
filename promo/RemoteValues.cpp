/*
 * Turns attribute text into numbers, lists and link verdicts: the parsers return nothing unless
 * the whole text fits, and parseList builds on parseInt, so both share one idea of an integer. The
 * link tests lower-case the scheme, compare it with the ones they allow, and only then let
 * wellFormed look at the rest. No state is kept, so calls may come in any order.
 */
#include "promo/RemoteValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace vt::remote {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Makes "HTTPS:" count as "https"; a text with no colon gives an empty scheme, which matches none
// of the allowed ones.
std::string lowerScheme(std::string_view link) {
    const size_t colon = link.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme;
    for (const char c : link.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Something must follow "scheme:" (and for web links a host after "//"),
// and nothing in it may be a space or a control character.
bool wellFormed(std::string_view link, std::string_view scheme) {
    for (const char c : link)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
    // Cannot start past the end: callers match the scheme first, so the link holds at least that
    // and its colon.
    std::string_view rest = link.substr(scheme.size() + 1);
    if (scheme == "market") return !rest.empty();
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    // A third slash right after "//" means there is no host.
    return !rest.empty() && rest.front() != '/';
}

}  // namespace

std::optional<int> parseInt(std::string_view text) {
    // from_chars takes a leading minus but no plus and no spaces; anything
    // left over means the attribute was not one number.
    if (text.empty() || !(isDigit(text.front()) || (text.front() == '-' && text.size() > 1))) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parseNumber(std::string_view text) {
    // Plain decimals only: digits with at most one point, an optional minus;
    // no exponent, no "inf" or "nan", no hex.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) digits = true;
        else if (text[i] == '.' && !point) point = true;
        else return std::nullopt;
    }
    // ".5" and "5." pass, while "-" and "." stop here for lack of a digit.
    if (!digits) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Checked as a double, because converting a value beyond float's range is undefined; 1
    // followed by 39 zeros fits a double but not a float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::vector<int>> parseList(std::string_view text) {
    std::vector<int> items;
    while (true) {
        // "3_7" gives 3, then 7; after "3_" the empty remainder fails in parseInt and the whole
        // list is dropped.
        const size_t sep = text.find('_');
        const auto item = parseInt(text.substr(0, sep));
        if (!item) return std::nullopt;
        items.push_back(*item);
        if (sep == std::string_view::npos) return items;
        text.remove_prefix(sep + 1);
    }
}

bool isPromoLink(std::string_view link) {
    const std::string scheme = lowerScheme(link);
    return (scheme == "http" || scheme == "https" || scheme == "market") && wellFormed(link, scheme);
}

bool isHttpLink(std::string_view link) {
    const std::string scheme = lowerScheme(link);
    return (scheme == "http" || scheme == "https") && wellFormed(link, scheme);
}

bool isWebPageLink(std::string_view link) {
    const std::string scheme = lowerScheme(link);
    return scheme == "https" && wellFormed(link, scheme);
}

std::string storeId(std::string_view link) {
    const size_t query = link.find('?');
    if (query == std::string_view::npos) return {};
    std::string_view rest = link.substr(query + 1);
    // Drops a fragment, so "?id=a.b&x=1#top" is searched as "id=a.b&x=1" and yields "a.b".
    rest = rest.substr(0, rest.find('#'));
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        if (pair.substr(0, 3) == "id=") return std::string(pair.substr(3));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return {};
}

bool linksToApp(std::string_view link, std::string_view packageId) {
    // Without the empty test, a link with no id would match an empty packageId.
    return !packageId.empty() && storeId(link) == packageId;
}

}  // namespace vt::remote
