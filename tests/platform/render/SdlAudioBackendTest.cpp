// The SDL audio backend on SDL's "dummy" driver: the device opens but is
// never started, so each test mixes by hand and counts samples instead of
// listening in real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/render/SdlAudioBackend.h"
#include "support/EngineFixture.h"

namespace vt::test {
namespace {

// Sets SDL_AUDIODRIVER for the scope of a test, and puts back what was there.
class AudioDriverEnv {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    explicit AudioDriverEnv(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // A variable that was not set before is removed again, not left as an empty string.
    ~AudioDriverEnv() {
        if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    AudioDriverEnv(const AudioDriverEnv&) = delete;
    AudioDriverEnv& operator=(const AudioDriverEnv&) = delete;

private:
    // Empty when the variable was not set at all, which differs from set to an empty string.
    std::optional<std::string> old_;
};

struct Stereo {
    float left = 0, right = 0;
};

// The dummy driver, chosen before the engine starts and kept until it has gone.
struct DummyAudioDriver {
    AudioDriverEnv env_{"dummy"};
};

// Bases are built in the order listed and destroyed in reverse, so the driver must stay first: the
// variable is then set before the engine fixture exists and restored after it has gone. Tests
// start voices with play() and pull sound with mix(), which is the only thing that moves the
// voices along.
class SdlAudio : protected DummyAudioDriver, public EngineFixture {
protected:
    SdlAudio() : EngineFixture({.seed = 3}) {
        SdlAudioOptions a;
        // A started device would pull samples on its own and use up the clips between a test's
        // calls, so the frame counts would no longer be exact.
        a.start = false;
        backend_.emplace(a);
    }
    ~SdlAudio() override { backend_.reset(); }  // before the engine

    SdlAudioBackend& backend() { return *backend_; }
    int rate() { return backend_->sampleRate(); }

    // A constant clip at the device's rate, so pitch 1 gives one sample per frame.
    AudioClipRef clip(size_t samples, float level = 0.5f) {
        return AudioClipRef::make("tone", rate(), std::vector<float>(samples, level));
    }

    // Sends the request straight to the backend, past the AudioSystem, with ids counted from 1.
    // Nothing then ends a voice unless the test calls stop or finished.
    VoiceId play(const AudioClipRef& c, VoiceParams params = {}, float startTime = 0) {
        PlayRequest r;
        r.voice = nextVoice_++;
        r.clip = c;
        r.params = params;
        r.startTime = startTime;
        r.source = "Speaker";
        backend_->play(r);
        return r.voice;
    }

    // Mixes the next frames and splits the interleaved left and right samples. Each call carries
    // on where the last one ended, so two calls in a row hear consecutive parts of a clip.
    std::vector<Stereo> mix(int frames) {
        std::vector<float> samples(static_cast<size_t>(frames) * SdlAudioBackend::kChannels);
        backend_->mixInto(samples.data(), frames);
        std::vector<Stereo> out;
        for (size_t i = 0; i < samples.size(); i += 2) out.push_back({samples[i], samples[i + 1]});
        return out;
    }

    // Counts frames where either side is above rounding noise, so a voice panned fully to one side
    // still counts. Zero samples inside a clip do not, which is why clip() uses a constant level.
    static int soundingFrames(const std::vector<Stereo>& buffer) {
        int n = 0;
        for (const Stereo& s : buffer) n += std::abs(s.left) + std::abs(s.right) > 1e-6f;
        return n;
    }

    std::optional<SdlAudioBackend> backend_;
    VoiceId nextVoice_ = 1;
};

TEST_F(SdlAudio, OpensTheDummyDeviceWithoutAnyVoices) {
    EXPECT_EQ(backend().driverName(), "dummy");
    EXPECT_GT(rate(), 0);
    EXPECT_EQ(soundingFrames(mix(256)), 0);
}

struct ControlCase {
    const char* name;
    // Runs after the voice has started and before anything is mixed.
    std::function<void(SdlAudioBackend&, VoiceId)> afterPlay;
    bool heard;
};

class SdlAudioControl : public SdlAudio, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(SdlAudioControl, DecidesWhetherAPlayingClipIsHeard) {
    // 4800 samples outlast the 512 mixed, so silence can only come from the control call and never
    // from the clip running out.
    const VoiceId v = play(clip(4800));
    GetParam().afterPlay(backend(), v);
    const int heard = soundingFrames(mix(512));
    if (GetParam().heard) EXPECT_EQ(heard, 512);
    else EXPECT_EQ(heard, 0);
}

VoiceParams withVolume(float volume) {
    VoiceParams p;
    p.volume = volume;
    return p;
}

VoiceParams muted() {
    VoiceParams p;
    p.mute = true;
    return p;
}

// The last case seeks to 10 s, which lies past the end of 4800 samples at any rate above 480 Hz.
INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioControl,
                         ::testing::Values(ControlCase{"playing", [](SdlAudioBackend&, VoiceId) {}, true},
                                           ControlCase{"stopped", [](SdlAudioBackend& b, VoiceId v) { b.stop(v); }, false},
                                           ControlCase{"finished", [](SdlAudioBackend& b, VoiceId v) { b.finished(v); }, false},
                                           ControlCase{"paused", [](SdlAudioBackend& b, VoiceId v) { b.pause(v); }, false},
                                           ControlCase{"resumed",
                                                       [](SdlAudioBackend& b, VoiceId v) {
                                                           b.pause(v);
                                                           b.resume(v);
                                                       },
                                                       true},
                                           ControlCase{"volumeZero", [](SdlAudioBackend& b, VoiceId v) { b.update(v, withVolume(0)); }, false},
                                           ControlCase{"muted", [](SdlAudioBackend& b, VoiceId v) { b.update(v, muted()); }, false},
                                           ControlCase{"seekPastTheEnd", [](SdlAudioBackend& b, VoiceId v) { b.seek(v, 10); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlAudio, StopsTheMixForThatVoiceOnly) {
    const VoiceId a = play(clip(4800));
    play(clip(4800, 0.25f));
    // Voices add up: 0.5 + 0.25. The single frame mixed here also shows that both were sounding
    // before one is stopped.
    EXPECT_NEAR(mix(1)[0].left, 0.75f, 1e-6f);
    backend().stop(a);
    const std::vector<Stereo> after = mix(16);
    for (const Stereo& s : after) EXPECT_NEAR(s.left, 0.25f, 1e-6f);
}

struct PitchCase {
    float pitch;
    int frames;  // of a 1200-sample clip at the device's rate
};

class SdlAudioPitch : public SdlAudio, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SdlAudioPitch, EndsTheClipAfterItsLengthOverThePitch) {
    VoiceParams p;
    p.pitch = GetParam().pitch;
    const VoiceId v = play(clip(1200), p);
    // The mix is longer than the slowest case, 1200 / 0.5 = 2400 frames, so every clip runs out
    // within it.
    EXPECT_EQ(soundingFrames(mix(6000)), GetParam().frames);
    // A voice whose clip has run out stops sounding but stays in the backend's count, as nobody
    // has called finished() for it.
    EXPECT_FALSE(backend().sounding(v));
    EXPECT_EQ(backend().voiceCount(), 1u) << "the engine's clock, not the mix, says when a voice is over";
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioPitch, ::testing::Values(PitchCase{1, 1200}, PitchCase{2, 600}, PitchCase{0.5f, 2400}, PitchCase{3, 400}));

TEST_F(SdlAudio, InterpolatesLinearlyBetweenSamples) {
    VoiceParams p;
    // Half pitch reads the ramp at 0, 0.5, 1, 1.5 and 2, giving 0, 0.5, 1, 0.5 and 0; half volume
    // then halves these.
    p.pitch = 0.5f;
    p.volume = 0.5f;
    play(AudioClipRef::make("ramp", rate(), {0.f, 1.f, 0.f}), p);
    const std::vector<Stereo> out = mix(8);
    const float expected[] = {0.f, 0.25f, 0.5f, 0.25f, 0.f, 0.f, 0.f, 0.f};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(out[i].left, expected[i], 1e-6f) << "frame " << i;
        EXPECT_NEAR(out[i].right, expected[i], 1e-6f) << "frame " << i;
    }
}

TEST_F(SdlAudio, ResamplesClipsOfAnotherRate) {
    // At half the device's rate each sample lasts two frames, so 300 samples fill 600.
    play(AudioClipRef::make("half", rate() / 2, std::vector<float>(300, 0.5f)));
    EXPECT_EQ(soundingFrames(mix(2000)), 600);
}

TEST_F(SdlAudio, LoopingKeepsProducingPastTheClipsEnd) {
    VoiceParams p;
    p.loop = true;
    const VoiceId v = play(AudioClipRef::make("blip", rate(), {0.5f, 0.f, 0.f, 0.f}), p);
    // 200 frames are 50 passes over the four samples, each with one blip. A pass that dropped or
    // repeated a sample at the wrap would shift the later ones and could change the count.
    const std::vector<Stereo> out = mix(4 * 50);
    int blips = 0;
    for (const Stereo& s : out) blips += s.left > 0.4f;
    EXPECT_EQ(blips, 50);
    EXPECT_TRUE(backend().sounding(v));
}

struct StartCase {
    const char* name;
    bool bySeek;  // else by the request's start time
};

class SdlAudioStart : public SdlAudio, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SdlAudioStart, PlaysOnlyWhatIsLeftAfterTheStartPoint) {
    // Starting at 0.75 s leaves a quarter of the clip, 12000 frames at a rate of 48000, give or
    // take one for rounding.
    const AudioClipRef c = clip(static_cast<size_t>(rate()));  // one second
    if (GetParam().bySeek) backend().seek(play(c), 0.75f);
    else play(c, {}, 0.75f);
    EXPECT_NEAR(soundingFrames(mix(rate())), rate() / 4, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioStart, ::testing::Values(StartCase{"seek", true}, StartCase{"startTime", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlAudio, MutedVoicesKeepTheirPlace) {
    VoiceParams p;
    p.mute = true;
    const VoiceId v = play(clip(1000), p);
    // The muted voice still uses up 600 of its 1000 samples, so 400 are left to hear once the mute
    // is lifted.
    EXPECT_EQ(soundingFrames(mix(600)), 0);
    p.mute = false;
    backend().update(v, p);
    EXPECT_EQ(soundingFrames(mix(1000)), 400);
}

struct SpatialCase {
    const char* name;
    bool listener;
    float listenerYaw;
    float blend;
    Vector3 source;
    Stereo expected;
};

class SdlAudioSpatial : public SdlAudio, public ::testing::WithParamInterface<SpatialCase> {};

TEST_P(SdlAudioSpatial, FallsOffWithDistanceAndPansToTheSourcesSide) {
    const SpatialCase& c = GetParam();
    ListenerPose pose;
    // Without a listener there is nothing to measure distance or side from, and the voice is
    // expected at full level on both sides, even with a full blend.
    pose.present = c.listener;
    pose.rotation = Quaternion::euler(0, c.listenerYaw, 0);
    backend().setListener(pose);
    VoiceParams p;
    p.spatialBlend = c.blend;
    p.position = c.source;
    p.minDistance = 1;
    p.maxDistance = 100;
    // With a clip level of 1 and full volume, the mixed sample is the gain itself.
    play(clip(100, 1.f), p);
    const Stereo s = mix(1)[0];
    EXPECT_NEAR(s.left, c.expected.left, 1e-4f);
    EXPECT_NEAR(s.right, c.expected.right, 1e-4f);
}

// The gain is the minimum distance over the distance, held between the two limits: 1/4 at 4, and
// 1/100 at 1000. A source straight to one side is silent on the other. Half blend goes halfway
// from the flat voice: the gain is 1 - 0.5 × (1 - 0.2) = 0.6, and the far side keeps half of that.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlAudioSpatial,
    ::testing::Values(SpatialCase{"flatVoice", true, 0, 0, {40, 0, 0}, {1, 1}},
                      SpatialCase{"noListener", false, 0, 1, {40, 0, 0}, {1, 1}},
                      SpatialCase{"insideMinDistance", true, 0, 1, {0, 0, 0.5f}, {1, 1}},
                      SpatialCase{"ahead", true, 0, 1, {0, 0, 4}, {0.25f, 0.25f}},
                      SpatialCase{"beyondMaxDistance", true, 0, 1, {0, 0, 1000}, {0.01f, 0.01f}},
                      SpatialCase{"right", true, 0, 1, {5, 0, 0}, {0, 0.2f}},
                      SpatialCase{"left", true, 0, 1, {-5, 0, 0}, {0.2f, 0}},
                      SpatialCase{"rightOfAListenerTurnedRound", true, 180, 1, {5, 0, 0}, {0.2f, 0}},
                      SpatialCase{"halfBlendRight", true, 0, 0.5f, {5, 0, 0}, {0.6f * 0.5f, 0.6f}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the events say about a run of calls, without sequence numbers, frames or times.
std::vector<std::string> eventsOf(AudioBackend& b, const AudioClipRef& c) {
    // Only events after this mark are returned, so what a backend recorded earlier, such as when
    // it was opened, stays out of the comparison.
    const uint64_t mark = EventLog::lastSeq();
    PlayRequest r;
    r.voice = 7;
    r.clip = c;
    r.params.volume = 0.5f;
    r.source = "Level/Tank";
    r.oneShot = true;
    b.play(r);
    b.pause(7);
    b.resume(7);
    b.update(7, r.params);
    b.stop(7);
    b.stop(7);  // already gone: nothing more to say
    // A second voice ends through finished() instead of stop(), so both ways out are compared,
    // each followed by a stop that comes too late.
    r.voice = 8;
    b.play(r);
    b.finished(8);
    b.stop(8);
    std::vector<std::string> out;
    for (const Event& e : EventLog::since(mark)) out.push_back(e.kind + " " + e.data.dump());
    return out;
}

TEST_F(SdlAudio, RecordsTheSameEventsAsTheSilentBackend) {
    SilentAudioBackend silent;
    const std::vector<std::string> expected = eventsOf(silent, clip(10));
    // The nine calls leave five events. Checking the number first keeps two empty lists from
    // passing as equal.
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(eventsOf(backend(), clip(10)), expected);
}

TEST_F(SdlAudio, PlaysWhatTheAudioSystemStarts) {
    // Made before the reset, because clip() and rate() both read the backend that the next line
    // destroys.
    const AudioClipRef tone = clip(static_cast<size_t>(rate()));
    backend_.reset();  // the dummy driver has a single device
    auto made = std::make_unique<SdlAudioBackend>(SdlAudioOptions{.start = false});
    // Ownership moves to the audio system below, so this reference is kept to mix from; it is good
    // only while that backend stays installed.
    SdlAudioBackend& b = *made;
    AudioSystem::get().setBackend(std::move(made));
    AudioSource& s = engine_->createObject("Speaker").addComponent<AudioSource>();
    s.clip = tone;
    s.playOnAwake = false;
    // No engine frame runs between this call and the mix, so play() itself has to reach the
    // backend.
    s.play();
    std::vector<float> out(256 * 2);
    b.mixInto(out.data(), 256);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    s.stop();
    b.mixInto(out.data(), 256);
    // The tone is a positive constant, so a largest sample of 0 means that nothing of it is left.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.f);
}

TEST(SdlAudioFallback, AnImpossibleDriverFallsBackToSilenceAndSaysSo) {
    // The failure is expected, so lines below error level are kept off the test output; the check
    // below reads them back through Log::since.
    Log::setStderrLevel(LogLevel::Error);
    AudioDriverEnv env("no-such-audio-driver");
    const uint64_t mark = Log::lastSeq();
    std::unique_ptr<AudioBackend> b = SdlAudioBackend::openOrSilent();
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(b.get()), nullptr);
    int lines = 0;
    // Exactly one line is wanted: the fallback must be reported, and not repeated.
    for (const LogLine& l : Log::since(mark)) lines += l.text.find("playing silently") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Log::setStderrLevel(LogLevel::Info);
}

}  // namespace
}  // namespace vt::test
