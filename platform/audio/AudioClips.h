#pragma once
// AudioClips: the game's sounds by name. Every clip is synthesised here —
// no sound files — and kept for the rest of the process. A built-in clip
// knows its length at once and makes its samples when first asked for them
// (a mixer playing it, prepareInBackground); clips added with add() are made
// on first use.
//
//   effects  "shot_rifle", "shot_chaingun", "shot_cannon", "rocket",
//            "explosion", "hit", "reload", "bolt", "click", "hurt", "coin",
//            "star", "alert", "buttonSound" (the menus' button press)
//   loops    "rotor", "ambience", "music_menu", "music_level" (they join
//            end to start without a click; play them with loop on)
//
// Synthesis is deterministic: the same name gives the same samples on every
// run. Safe to call from any thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace vt {

class AudioClips {
public:
    // Makes the samples of a clip at the given sample rate.
    using Recipe = std::function<std::vector<float>(int sampleRate)>;

    // The named clip, made on first use; empty when there is no such clip.
    static AudioClipRef find(std::string_view name);
    // Like find, but throws std::invalid_argument naming the missing clip.
    static AudioClipRef get(std::string_view name);
    static bool exists(std::string_view name);
    // Every clip name, sorted.
    static std::vector<std::string> names();
    // Adds a clip (or replaces one, dropping what was made from the old recipe).
    static void add(std::string name, Recipe recipe, int sampleRate = AudioClip::kDefaultSampleRate);
    // Makes every clip's samples on a worker thread, so that first plays (a
    // scene's music, say) do not stall a frame; only worth it where the clips
    // are heard. A clip asked for while it is being made waits for it rather
    // than making it twice.
    static void prepareInBackground();
};

}  // namespace vt
