#pragma once
// The codec of AudioClipRef fields, for the .cpp files that reflect them
// (AudioClip.h declares it without JSON).

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/FieldCodec.h"

namespace vt {

// By library name; null is no clip, an unknown name is an error naming it.
template <> struct FieldCodec<AudioClipRef> {
    static const char* typeName() { return "audio clip"; }
    static nlohmann::json toJson(const AudioClipRef& c);
    static void fromJson(const nlohmann::json& j, AudioClipRef& c, const ResolveContext&);
};

}  // namespace vt
