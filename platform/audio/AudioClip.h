#pragma once
// AudioClip: a finished sound — mono float samples at a sample rate, never
// changed once made, so a mixing thread can read it while the game runs.
// A deferred clip knows its length up front and makes its samples on the
// first samples() call: the game's side of audio (what plays, when it ends)
// needs only the length, so runs where nothing can be heard never pay for
// synthesis.
// AudioClipRef: the handle fields and calls pass around; scenes name a clip
// by its library name (AudioClips), e.g. "fields": {"clip": "explosion"}.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/FieldCodecFwd.h"

namespace vt {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // Throws std::invalid_argument for a sample rate below 1.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // Deferred: `make` runs once, on the first samples() call from any thread.
    // Samples it makes beyond sampleCount are dropped and missing ones are
    // silence (logged as an error), so the length never changes once known.
    using Maker = std::function<std::vector<float>()>;
    AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const {
        if (!made_.load(std::memory_order_acquire)) makeSamples();
        return samples_;
    }
    size_t sampleCount() const { return count_; }
    float length() const { return length_; }  // seconds
    bool samplesMade() const { return made_.load(std::memory_order_acquire); }

private:
    void makeSamples() const;

    std::string name_;
    int sampleRate_;
    size_t count_;
    float length_;
    mutable Maker make_;
    mutable std::vector<float> samples_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{false};
};

class AudioClipRef {
public:
    AudioClipRef() = default;
    AudioClipRef(std::nullptr_t) {}
    explicit AudioClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
    // A clip made from samples, outside the library (tests, generated sounds).
    static AudioClipRef make(std::string name, int sampleRate, std::vector<float> samples);
    static AudioClipRef deferred(std::string name, int sampleRate, size_t sampleCount, AudioClip::Maker make);

    explicit operator bool() const { return clip_ != nullptr; }
    const AudioClip& operator*() const { return *clip_; }
    const AudioClip* operator->() const { return clip_.get(); }
    const AudioClip* get() const { return clip_.get(); }
    const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
    std::string name() const { return clip_ ? clip_->name() : std::string(); }
    float length() const { return clip_ ? clip_->length() : 0.f; }
    bool operator==(const AudioClipRef& o) const { return clip_ == o.clip_; }

private:
    std::shared_ptr<const AudioClip> clip_;
};

// By library name (the codec is in AudioClipCodec.h).
template <> struct FieldCodec<AudioClipRef>;

}  // namespace vt
