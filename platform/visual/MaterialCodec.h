#pragma once
// The codec of Material fields, for the .cpp files that reflect them
// (Material.h declares it without JSON).

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/visual/Material.h"

namespace vt {

template <> struct FieldCodec<Material> {
    static const char* typeName() { return "material"; }
    static nlohmann::json toJson(const Material& m);
    static void fromJson(const nlohmann::json& j, Material& m, const ResolveContext& ctx);
};

}  // namespace vt
