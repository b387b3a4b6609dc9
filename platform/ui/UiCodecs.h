#pragma once
// The codecs of the UI's field types, for the .cpp files that reflect such
// fields (their headers declare them without JSON).

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiAction.h"

namespace vt {

// Read and written as [x, y, width, height].
template <> struct FieldCodec<Rect> {
    static const char* typeName() { return "rect"; }
    static nlohmann::json toJson(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
    static void fromJson(const nlohmann::json& j, Rect& r, const ResolveContext&) {
        const auto a = detail::floats<4>(j, "[x, y, width, height]");
        r = {a[0], a[1], a[2], a[3]};
    }
};

template <> struct FieldCodec<UiAction> {
    static const char* typeName() { return "uiAction"; }
    static nlohmann::json toJson(const UiAction& a);
    static void fromJson(const nlohmann::json& j, UiAction& a, const ResolveContext& ctx);
};

}  // namespace vt
