#include "platform/audio/AudioClip.h"

#include <stdexcept>

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioClips.h"

namespace vt {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (sampleRate_ < 1) throw std::invalid_argument("audio clip '" + name_ + "' needs a sample rate of at least 1");
    length_ = static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

AudioClipRef AudioClipRef::make(std::string name, int sampleRate, std::vector<float> samples) {
    return AudioClipRef(std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples)));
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
    if (!found) throw FieldError("unknown audio clip '" + name + "'");
    c = std::move(found);
}

}  // namespace vt
