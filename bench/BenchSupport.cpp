/*
 * Builds the JSON scenes and prefab the benchmarks load, writes them to a temp folder and starts
 * engines over it. Small helpers turn components and objects into JSON, makeSquad nests them into
 * a tree, and benchAssets writes the finished documents the first time it is called. makeEngine
 * goes through benchAssets itself, so a benchmark needs no set-up call of its own. Folders from
 * makeTempDir go on one shared list that is deleted at exit.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchComponents.h"
#include "support/TestEngine.h"

namespace vt::bench {
namespace {

using nlohmann::json;

// Engine chatter ("scene loaded" per iteration) would drown the table.
[[maybe_unused]] const bool g_quiet = [] {
    // Runs while statics are initialised; the bool exists only to give this call a place to run.
    Log::setStderrLevel(LogLevel::Warn);
    return true;
}();

struct TempDirs {
    std::vector<std::filesystem::path> dirs;
    ~TempDirs() {
        // The error_code overload reports failure instead of throwing, since an exception leaving
        // a destructor would end the process. A folder that cannot be removed does not stop the
        // rest.
        std::error_code ec;
        for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
    }
};

// A function-local static is built on first use, so the list is ready even for a caller that runs
// during static initialisation.
TempDirs& tempDirs() {
    static TempDirs t;
    return t;
}

json vec(float x, float y, float z) { return json::array({x, y, z}); }

// nlohmann reads a braced list as an object when each element is a pair starting with a string;
// otherwise it becomes an array.
json component(const char* type, json fields) { return {{"type", type}, {"fields", std::move(fields)}}; }

json object(const std::string& name, json position, json components) {
    return {{"name", name}, {"position", std::move(position)}, {"components", std::move(components)}};
}

// One squad: a root, 9 units, each unit 8 parts with 2 tips under the
// first part (3 levels below the root, 99 descendants). References point
// across units and squads by path, as level designers wire them.
json makeSquad(int r) {
    const std::string root = "Squad" + std::to_string(r);
    json units = json::array();
    for (int u = 0; u < kUnitsPerRoot; ++u) {
        const std::string unit = root + "/Unit" + std::to_string(u);
        json parts = json::array();
        // Each unit adds 1 + 8 + 2 = 11 objects, so a squad is 1 + 9 * 11 = 100 and 50 squads make
        // kBigObjects. Change the part or tip count and that constant must change too.
        for (int p = 0; p < 8; ++p) {
            const std::string part = unit + "/Part" + std::to_string(p);
            json comps = json::array();
            comps.push_back(component("BenchLook", {{"tint", vec(0.1f * p, 0.5f, 1.f)},
                                                    {"glow", p % 2 == 0},
                                                    {"intensity", 0.25f * p}}));
            // Parts 1, 3, 5 and 7 also get a BenchUnit, so a squad holds 1 + 9 + 36 = 46 of them,
            // against one BenchLook on each of its 100 objects.
            if (p % 2 == 1)
                comps.push_back(component("BenchUnit", {{"health", 10 + p}, {"label", "part"}, {"target", unit}}));
            json obj = object("Part" + std::to_string(p), vec(0.f, 0.2f * p, 0.f), comps);
            if (p == 0) {
                json tips = json::array();
                for (int t = 0; t < 2; ++t) {
                    json tip = object("Tip" + std::to_string(t), vec(0.f, 0.f, 0.5f * (t + 1)),
                                      json::array({component("BenchLook", {{"anchors", json::array({part})}})}));
                    tip["layer"] = 3;
                    tips.push_back(tip);
                }
                obj["children"] = tips;
            }
            parts.push_back(obj);
        }
        const json anchors = json::array({unit + "/Part0", unit + "/Part1"});
        // The units form a ring: Unit0 targets a part of Unit1, and Unit8 wraps round to Unit0.
        const std::string next = root + "/Unit" + std::to_string((u + 1) % kUnitsPerRoot);
        // The buddy here names the root, whose own buddy names Unit0. That is a cycle, so no
        // creation order has every target in place before its referrer.
        json comps = json::array({component("BenchUnit", {{"health", 100},
                                                          {"speed", 3.5f},
                                                          {"label", "unit"},
                                                          {"offset", vec(0.f, 1.f, 0.f)},
                                                          {"route", json::array({u, u + 1, u + 2})},
                                                          {"target", next + "/Part3"},
                                                          {"buddy", root + "#BenchUnit"}}),
                                  component("BenchLook", {{"anchors", anchors}})});
        json obj = object("Unit" + std::to_string(u), vec(2.f * u, 0.f, 0.f), comps);
        obj["tag"] = "Enemy";
        obj["rotation"] = vec(0.f, 40.f * u, 0.f);
        obj["children"] = parts;
        units.push_back(obj);
    }
    // The modulo keeps the last squad's target inside the scene: Squad49 points at Squad0.
    json comps = json::array({component("BenchUnit", {{"health", 500},
                                                      {"label", "squad"},
                                                      {"target", "Squad" + std::to_string((r + 1) % kBigRoots)},
                                                      {"buddy", root + "/Unit0#BenchUnit"}}),
                              component("BenchLook", {{"glow", true}})});
    json obj = object(root, vec(10.f * r, 0.f, 0.f), comps);
    obj["rotation"] = vec(0.f, 7.f * r, 0.f);
    obj["children"] = units;
    return obj;
}

json makeBigScene() {
    json objects = json::array();
    for (int r = 0; r < kBigRoots; ++r) objects.push_back(makeSquad(r));
    return {{"name", "Big"}, {"objects", objects}};
}

// A small spawnable: a drone with a rotor and a gun, wired to its own parts.
json makeSmallPrefab() {
    // Paths here start below the drone ("Rotor"), while the scene's paths start at a squad's name.
    json drone = object("Drone", vec(0.f, 0.f, 0.f),
                        json::array({component("BenchUnit", {{"label", "drone"},
                                                             {"target", "Rotor"},
                                                             {"buddy", "Rotor#BenchUnit"}})}));
    drone["children"] = json::array(
        {object("Rotor", vec(0.f, 0.5f, 0.f),
                json::array({component("BenchUnit", {{"target", "."}}), component("BenchLook", {{"glow", true}})})),
         object("Gun", vec(0.f, 0.f, 0.6f),
                json::array({component("BenchLook", {{"anchors", json::array({"Rotor"})}})}))});
    return drone;
}

}  // namespace

void writeJson(const std::filesystem::path& file, const json& doc) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << doc.dump();
    // A file that failed to open leaves the stream in a failed state, so this check covers that as
    // well.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}


std::filesystem::path makeTempDir(const char* tag) {
    const auto base = std::filesystem::temp_directory_path() / (std::string("vantorra-") + tag + "-XXXXXX");
    std::string pattern = base.string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards and must be a writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
    tempDirs().dirs.emplace_back(pattern);
    return pattern;
}

const std::filesystem::path& benchAssets() {
    // If any write throws, the static stays uninitialised and the next call tries again with a new
    // folder.
    static const std::filesystem::path dir = [] {
        const auto d = makeTempDir("bench-assets");
        writeJson(d / "scenes/build.json", {{"scenes", json::array({"Big"})}});
        writeJson(d / "scenes/Big.json", makeBigScene());
        writeJson(d / "scenes/Empty.json", {{"name", "Empty"}, {"objects", json::array()}});
        writeJson(d / "prefabs/Small.json", makeSmallPrefab());
        return d;
    }();
    return dir;
}

std::unique_ptr<Engine> makeEngine(bool headless) {
    return test::makeEngine({.assetsDir = benchAssets(), .seed = 1, .headless = headless});
}

}  // namespace vt::bench

namespace vt::bench {
// The "type" strings in the generated JSON are these class names.
VT_REGISTER_COMPONENT(BenchUnit);
VT_REGISTER_COMPONENT(BenchLook);
}  // namespace vt::bench
