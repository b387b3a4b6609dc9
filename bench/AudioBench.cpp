// Audio: what each built-in clip costs to synthesise (paid once per process,
// on first use), the frame cost of many playing sources that move, and the
// cost of starting and stopping a sound with the silent backend.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipSynthImpl.h"

namespace vt::bench {
namespace {

void BM_ClipSynthesis(benchmark::State& state) {
    const auto clips = detail::builtInClips();
    const auto& clip = clips.at(static_cast<size_t>(state.range(0)));
    state.SetLabel(clip.name);
    size_t samples = 0;
    for (auto _ : state) {
        const std::vector<float> s = clip.recipe(AudioClip::kDefaultSampleRate);
        samples = s.size();
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / AudioClip::kDefaultSampleRate;
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(samples) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClipSynthesis)->DenseRange(0, static_cast<int>(detail::builtInClips().size()) - 1)->Unit(benchmark::kMillisecond);

// N looping spatial sources whose objects move every frame, so every voice
// sends a change to the backend every frame.
void BM_FrameWithPlayingSources(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    const AudioClipRef clip = AudioClips::get("rotor");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < n; ++i) {
        AudioSource& s = engine->createObject("Speaker").addComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1;
        s.play();
        sources.push_back(&s);
    }
    engine->runFrames(2);

    float z = 0;
    for (auto _ : state) {
        z += 0.1f;
        for (AudioSource* s : sources) s->transform().setPosition({0, 0, z});
        engine->runFrame();
    }
    state.counters["voices"] = static_cast<double>(AudioSystem::get().voiceCount());
    state.counters["ns_per_voice"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// play() then stop() on one source: two recorded events per iteration.
void BM_PlayAndStop(benchmark::State& state) {
    auto engine = makeEngine();
    AudioSource& s = engine->createObject("Gun").addComponent<AudioSource>();
    s.clip = AudioClips::get("shot_rifle");
    for (auto _ : state) {
        s.play();
        s.stop();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayAndStop)->Unit(benchmark::kNanosecond);

// A burst of one-shots from one source, ended by the frames that follow.
void BM_OneShotBurst(benchmark::State& state) {
    auto engine = makeEngine();
    AudioSource& s = engine->createObject("Gun").addComponent<AudioSource>();
    const AudioClipRef clip = AudioClips::get("shot_chaingun");
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i) s.playOneShot(clip, 0.8f);
        engine->runFrames(10);  // 0.16 s: every one has ended
    }
    state.counters["one_shots_per_iteration"] = 32;
}
BENCHMARK(BM_OneShotBurst)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt::bench
