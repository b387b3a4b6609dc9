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
    double seconds;  // the recipe's length, known without running it
};

// The samples a recipe of `seconds` makes at `rate` (as its buffer rounds).
size_t builtInSampleCount(double seconds, int rate);

// Every clip the library knows from the start, with its recipe.
std::vector<BuiltInClip> builtInClips();

}  // namespace vt::detail
