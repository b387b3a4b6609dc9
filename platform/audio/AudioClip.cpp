/*
 * Builds clips either from finished samples or from a function that makes them later, and converts
 * clip references to and from JSON by library name. Both constructors fix the count and length up
 * front. For deferred clips, makeSamples() fills the buffer once and then sets made_, which
 * samples() checks before reading.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"

namespace vt {

// count_ is declared before samples_, so the size is read before the vector is moved away;
// swapping the members would break this.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {
    if (sampleRate_ < 1) throw std::invalid_argument("audio clip '" + name_ + "' needs a sample rate of at least 1");
    // 22050 samples at 44100 give 0.5 seconds.
    length_ = static_cast<float>(static_cast<double>(count_) / sampleRate_);
    made_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(sampleCount), make_(std::move(make)) {
    if (sampleRate_ < 1) throw std::invalid_argument("audio clip '" + name_ + "' needs a sample rate of at least 1");
    if (!make_) throw std::invalid_argument("audio clip '" + name_ + "' needs a way to make its samples");
    length_ = static_cast<float>(static_cast<double>(count_) / sampleRate_);
}

// Concurrent callers wait in call_once until the first finishes. Exceptions derived from
// std::exception are caught inside, because one escaping would leave the flag unset and make the
// next call try again.
void AudioClip::makeSamples() const {
    std::call_once(once_, [this] {
        std::vector<float> s;
        try {
            s = make_();
            if (s.size() != count_)
                Log::error("audio clip '{}' made {} samples where {} were expected", name_, s.size(), count_);
        } catch (const std::exception& e) {
            Log::error("audio clip '{}' could not be made: {}; it plays as silence", name_, e.what());
        }
        // Trims or pads to the promised count: 90 samples made of 100 expected gain 10 zeros, and
        // a failed maker leaves all zeros.
        s.resize(count_, 0.f);
        samples_ = std::move(s);
        make_ = nullptr;
        // Must come last: the release store pairs with the acquire load in samples(), so a thread
        // seeing true also sees the filled buffer.
        made_.store(true, std::memory_order_release);
    });
}

AudioClipRef AudioClipRef::make(std::string name, int sampleRate, std::vector<float> samples) {
    return AudioClipRef(std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples)));
}

AudioClipRef AudioClipRef::deferred(std::string name, int sampleRate, size_t sampleCount, AudioClip::Maker make) {
    return AudioClipRef(std::make_shared<const AudioClip>(std::move(name), sampleRate, sampleCount, std::move(make)));
}

nlohmann::json FieldCodec<AudioClipRef>::toJson(const AudioClipRef& c) {
    return c ? nlohmann::json(c.name()) : nlohmann::json(nullptr);
}

void FieldCodec<AudioClipRef>::fromJson(const nlohmann::json& j, AudioClipRef& c, const ResolveContext&) {
    if (j.is_null()) {
        c = {};
        return;
    }
    if (!j.is_string()) detail::wrongType("an audio clip name", j);
    const std::string name = j.get<std::string>();
    AudioClipRef found = AudioClips::find(name);
    // The field is assigned only after this check, so an unknown name leaves its previous clip in
    // place.
    if (!found) throw FieldError("unknown audio clip '" + name + "'");
    c = std::move(found);
}

}  // namespace vt
