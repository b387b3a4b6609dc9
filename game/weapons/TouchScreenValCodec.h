#pragma once
// The codec of TouchScreenVal fields, for the .cpp files that reflect them
// (TouchScreenVal.h declares it without JSON).

#include <nlohmann/json.hpp>

#include "game/weapons/TouchScreenVal.h"
#include "platform/core/FieldCodec.h"

namespace vt {

template <> struct FieldCodec<TouchScreenVal> {
    static const char* typeName() { return "touchArea"; }
    static nlohmann::json toJson(const TouchScreenVal& v);
    // Keys left out keep their value; unknown keys are errors.
    static void fromJson(const nlohmann::json& j, TouchScreenVal& v, const ResolveContext& ctx);
};

}  // namespace vt
