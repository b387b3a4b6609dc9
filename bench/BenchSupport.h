#pragma once
// Shared pieces of the engine benchmarks: a throwaway assets folder holding
// the generated scenes and prefab, an engine over it, and timing helpers.

#include <chrono>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/Core.h"

namespace vt::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Objects in the generated scene "Big": 50 roots of 100 objects each.
inline constexpr int kBigRoots = 50;
inline constexpr int kUnitsPerRoot = 9;
inline constexpr int kBigObjects = 5000;

// A temp folder with scenes/build.json, scenes/Big.json, scenes/Empty.json
// and prefabs/Small.json, written on first use and removed at exit.
const std::filesystem::path& benchAssets();

// Writes a JSON document, making its folder; throws when it cannot.
void writeJson(const std::filesystem::path& file, const nlohmann::json& doc);

// A fresh folder under the temp directory, removed at exit.
std::filesystem::path makeTempDir(const char* tag);

// An engine with a fixed seed over benchAssets(), headless unless asked.
// Only one may exist at a time, so each benchmark keeps it in a local that
// dies when it returns.
std::unique_ptr<Engine> makeEngine(bool headless = true);

}  // namespace vt::bench
