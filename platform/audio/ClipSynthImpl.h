#pragma once
// The synthesiser behind the built-in clips. Internal to the audio module.

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClips.h"

namespace vt::detail {

struct BuiltInClip {
    std::string name;
    AudioClips::Recipe recipe;
};

// Every clip the library knows from the start, with its recipe.
std::vector<BuiltInClip> builtInClips();

}  // namespace vt::detail
