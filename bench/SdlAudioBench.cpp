// The SDL backend's mix: what one device buffer (1024 stereo frames) costs
// with N voices playing, flat or placed in the world, with pitch, so the
// audio thread's share of a core can be read off (a buffer lasts ~21 ms at
// 48 kHz). Runs on SDL's dummy driver with the device never started.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "platform/audio/Audio.h"
#include "platform/render/SdlAudioBackend.h"

namespace vt::bench {
namespace {

constexpr int kFrames = 1024;

void BM_SdlAudioMix(benchmark::State& state) {
    const auto voices = static_cast<VoiceId>(state.range(0));
    const bool spatial = state.range(1) != 0;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto engine = makeEngine();
    SdlAudioBackend backend(SdlAudioOptions{.start = false});
    const AudioClipRef clip = AudioClips::get("rotor");
    ListenerPose pose;
    pose.present = true;
    backend.setListener(pose);
    for (VoiceId v = 1; v <= voices; ++v) {
        PlayRequest r;
        r.voice = v;
        r.clip = clip;
        r.params.loop = true;
        r.params.volume = 0.05f;
        r.params.pitch = 0.8f + 0.01f * static_cast<float>(v % 40);
        r.params.spatialBlend = spatial ? 1.f : 0.f;
        r.params.position = {static_cast<float>(v % 7) - 3.f, 0, static_cast<float>(v)};
        backend.play(r);
    }
    std::vector<float> out(kFrames * SdlAudioBackend::kChannels);
    for (auto _ : state) {
        backend.mixInto(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffer_ms"] = 1000.0 * kFrames / backend.sampleRate();
    state.counters["ns_per_voice_frame"] = benchmark::Counter(static_cast<double>(voices) * kFrames * static_cast<double>(state.iterations()),
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SdlAudioMix)->Args({8, 0})->Args({32, 1})->Args({128, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt::bench
