#pragma once
// Scene and prefab documents, parsed and checked against the registry but
// not yet built. Parsing touches no engine state, so the asynchronous loader
// runs it on a worker thread.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"

namespace vt {

struct TypeInfo;

// What one scene or prefab may expand to with every prefab inside it: more
// is a mistake or an attack (prefabs holding copies of each other double at
// every level), refused before the memory goes.
constexpr size_t kMaxSceneObjects = 200'000;
constexpr int kMaxPrefabDepth = 16;  // prefabs inside prefabs

// A scene or prefab that cannot be loaded; the message names file, object path and field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldDesc {
    std::string name;
    nlohmann::json value;
    // References inside `value` are paths relative to the enclosing prefab
    // instance's root (true) or from the scene root (false).
    bool relative = false;
    // Where the value was written when that is not the object's own place
    // (an override from an enclosing file); error messages only.
    std::string origin;
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDesc> fields;
};

struct ObjectDesc {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale = Vector3::one();
    bool dontDestroyOnLoad = false;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string where;  // "file: object 'path'"
    size_t count() const;  // objects in this tree
    size_t parsedCount = 1;  // the same, kept up to date while parsing
};

struct SceneDesc {
    std::string name;
    std::filesystem::path file;
    std::vector<ObjectDesc> roots;
    size_t objectCount = 0;
};

// Reads assets/scenes/<name>.json with every prefab expanded; a long scene
// is read by two threads.
SceneDesc parseSceneFile(const std::filesystem::path& file);
// The same, leaving what is left of the parsed document in `spent`, for the
// caller to free where it costs no frame time. `twoThreads` false keeps a
// read that already runs beside the frames to its one thread.
SceneDesc parseSceneFile(const std::filesystem::path& file, nlohmann::json& spent, bool twoThreads = true);
SceneDesc parseScene(const nlohmann::json& doc, const std::string& fileLabel);
SceneDesc parseScene(nlohmann::json&& doc, const std::string& fileLabel);  // takes the values out of doc
// A prefab document: one object tree whose references are relative to its root.
ObjectDesc parsePrefab(const nlohmann::json& doc, const std::string& fileLabel);

}  // namespace vt
