#pragma once
// AudioClip: a finished sound — mono float samples at a sample rate, never
// changed once made, so a mixing thread can read it while the game runs.
// AudioClipRef: the handle fields and calls pass around; scenes name a clip
// by its library name (AudioClips), e.g. "fields": {"clip": "explosion"}.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodecFwd.h"

namespace vt {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // Throws std::invalid_argument for a sample rate below 1.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t sampleCount() const { return samples_.size(); }
    float length() const { return length_; }  // seconds

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    float length_;
};

class AudioClipRef {
public:
    AudioClipRef() = default;
    AudioClipRef(std::nullptr_t) {}
    explicit AudioClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
    // A clip made from samples, outside the library (tests, generated sounds).
    static AudioClipRef make(std::string name, int sampleRate, std::vector<float> samples);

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
