#pragma once
// The shared engine fixture over the audio test scenes, short clips with
// exact lengths, and readers for the recorded audio events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "support/EngineFixture.h"

namespace vt::test {

// A clip of exactly `seconds` (at 600 samples a second, a whole number of frames' worth).
inline AudioClipRef clipOf(double seconds, const std::string& name = "test_tone") {
    constexpr int kRate = 600;
    return AudioClipRef::make(name, kRate, std::vector<float>(static_cast<size_t>(seconds * kRate + 0.5), 0.25f));
}

class AudioTest : public EngineFixture {
protected:
    AudioTest() : EngineFixture({.assetsDir = testData("audio"), .seed = 5}) {}

    AudioSource& source(const std::string& name, const AudioClipRef& clip) {
        AudioSource& s = engine_->createObject(name).addComponent<AudioSource>();
        s.clip = clip;
        return s;
    }
    // Audio events of `kind` recorded since the test began (or since `mark`).
    std::vector<Event> events(const std::string& kind, uint64_t mark = 0) const {
        std::vector<Event> out;
        for (const Event& e : EventLog::since(mark ? mark : eventStart_))
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    int warningsWith(const std::string& needle) const {
        int n = 0;
        for (const auto& l : Log::since(logStart_)) n += l.level == LogLevel::Warn && l.text.find(needle) != std::string::npos;
        return n;
    }
};

}  // namespace vt::test
