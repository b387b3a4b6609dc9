#pragma once
// The value forms of the remote configuration documents, read strictly: a
// value counts only when the whole attribute is one and it fits, so "12abc",
// "2147483648", "nan" and "" are not numbers, and a list with an empty item
// ("3__7", "3_") is not a list.
//
// And the rules for the links the documents carry: what may be opened comes
// from an outside server, so each is checked once, when it is read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::remote {

std::optional<int> parseInt(std::string_view text);        // signed 32-bit decimal
std::optional<float> parseNumber(std::string_view text);   // decimal with a point, finite as a float
std::optional<std::vector<int>> parseList(std::string_view text);  // integers joined by "_"

// A house-ad or more-games link: http, https or market, with something after the scheme.
bool isPromoLink(std::string_view link);
// A picture address: http or https (the transport then allows plain http to loopback only).
bool isHttpLink(std::string_view link);
// A page shown in the web view: https only.
bool isWebPageLink(std::string_view link);
// The store id a link names: the value of its "id=" query parameter (market
// and store web links alike); empty when it has none.
std::string storeId(std::string_view link);
// Whether a link points at this app itself: its store id is `packageId`.
bool linksToApp(std::string_view link, std::string_view packageId);

}  // namespace vt::remote
