#include "platform/audio/AudioClips.h"

#include <future>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/audio/ClipSynthImpl.h"
#include "platform/core/Log.h"

namespace vt {

namespace {

struct Entry {
    AudioClips::Recipe recipe;
    int sampleRate = AudioClip::kDefaultSampleRate;
    double seconds = 0;  // > 0: the length is known, so the clip defers its samples
    // Set by the first caller, who makes the clip; later callers wait on it.
    std::shared_future<AudioClipRef> made;
};

// The clips live for the process: synthesising is the slow part, and a
// clip never changes once made.
struct Library {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    std::future<void> preparing;  // waited for at exit

    Library() {
        for (auto& c : detail::builtInClips())
            entries[c.name] = Entry{std::move(c.recipe), AudioClip::kDefaultSampleRate, c.seconds, {}};
    }
};

Library& library() {
    static Library lib;
    return lib;
}

}  // namespace

AudioClipRef AudioClips::find(std::string_view name) {
    Library& lib = library();
    std::unique_lock lock(lib.mutex);
    auto it = lib.entries.find(name);
    if (it == lib.entries.end()) return {};
    Entry& e = it->second;
    if (e.made.valid()) {
        const auto made = e.made;
        lock.unlock();
        return made.get();
    }
    // Made outside the lock, so other clips can be had meanwhile.
    std::promise<AudioClipRef> promise;
    e.made = promise.get_future().share();
    std::string clipName = it->first;
    const Recipe recipe = e.recipe;
    const int rate = e.sampleRate;
    const double seconds = e.seconds;
    lock.unlock();
    try {
        AudioClipRef clip = seconds > 0 ? AudioClipRef::deferred(std::move(clipName), rate,
                                                                 detail::builtInSampleCount(seconds, rate),
                                                                 [recipe, rate] { return recipe(rate); })
                                        : AudioClipRef::make(std::move(clipName), rate, recipe(rate));
        promise.set_value(clip);
        return clip;
    } catch (...) {
        promise.set_exception(std::current_exception());
        throw;
    }
}

void AudioClips::prepareInBackground() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    if (lib.preparing.valid()) return;
    lib.preparing = std::async(std::launch::async, [] {
        for (const std::string& name : names()) {
            try {
                if (const AudioClipRef clip = find(name)) (void)clip->samples();
            } catch (const std::exception& e) {
                Log::error("audio clip '{}' could not be made: {}", name, e.what());
            }
        }
    });
}

AudioClipRef AudioClips::get(std::string_view name) {
    AudioClipRef clip = find(name);
    if (!clip) throw std::invalid_argument("no audio clip '" + std::string(name) + "'");
    return clip;
}

bool AudioClips::exists(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    return lib.entries.find(name) != lib.entries.end();
}

std::vector<std::string> AudioClips::names() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    std::vector<std::string> out;
    for (const auto& [name, e] : lib.entries) out.push_back(name);
    return out;
}

void AudioClips::add(std::string name, Recipe recipe, int sampleRate) {
    if (!recipe) throw std::invalid_argument("audio clip '" + name + "' needs a recipe");
    if (sampleRate < 1) throw std::invalid_argument("audio clip '" + name + "' needs a sample rate of at least 1");
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.entries[std::move(name)] = Entry{std::move(recipe), sampleRate, 0, {}};  // a clip being made still completes for its callers
}

}  // namespace vt
