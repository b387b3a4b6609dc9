// Saved preferences: one frame's commit of 50 changed keys to a real
// SQLite file.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/prefs/PrefStore.h"

namespace vt::bench {
namespace {

constexpr int kKeys = 50;

// Sets 50 keys (ints, floats and texts in turn) to values that differ from
// the last iteration's, then commits them in one transaction.
void BM_PrefsCommit50Keys(benchmark::State& state) {
    const auto dir = makeTempDir("bench-prefs");
    PrefStore store(dir / "prefs.db");
    std::vector<std::string> keys;
    std::vector<std::string> texts[2];
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("bench.key" + std::to_string(i));
        texts[0].push_back("gun-" + std::to_string(i) + "-unlocked");
        texts[1].push_back("gun-" + std::to_string(i) + "-locked");
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        const auto& text = texts[round & 1];
        for (int i = 0; i < kKeys; ++i) {
            const auto& key = keys[static_cast<size_t>(i)];
            switch (i % 3) {
                case 0: store.setInt(key, round + i); break;
                case 1: store.setFloat(key, static_cast<float>(round) * 0.5f + static_cast<float>(i)); break;
                default: store.setString(key, text[static_cast<size_t>(i)]); break;
            }
        }
        store.commit();
    }
    if (store.hasPendingWrites() || store.getInt(keys[0]) != round) state.SkipWithError("commit did not persist");
    state.counters["keys"] = kKeys;
}
BENCHMARK(BM_PrefsCommit50Keys)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace vt::bench
