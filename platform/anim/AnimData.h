#pragma once
// Animation data as read from assets/anims: clips (length, loop, keyframed
// local positions and Euler rotations per child path, events) and state
// machines (parameters, states, transitions). Read-only once parsed; the
// AnimationSystem caches one copy per engine. The file format is described
// in platform/anim/README.md.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"

namespace vt {

// A file that cannot be used; the message names the file and the bad key.
class AnimDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One key of a track. `step` holds this value until the next key instead of
// interpolating towards it.
struct AnimKey {
    float time = 0;
    Vector3 value;
    bool step = false;
};

// Keyframes for one transform, found by its path below the animated object
// ("" is the object itself). Rotations are Euler angles in degrees,
// interpolated per angle, so 0 -> 360 is a whole turn.
struct AnimTrack {
    std::string path;
    std::vector<AnimKey> position;
    std::vector<AnimKey> rotation;
};

// Calls the named operation on the animated object's components when the
// clip's time passes `time`.
struct AnimEvent {
    float time = 0;
    std::string operation;
    bool hasArgument = false;
    nlohmann::json argument;
};

struct ClipData {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
};

enum class ParamType { Int, Float, Bool, Trigger };

struct ParamDef {
    std::string name;
    ParamType type = ParamType::Int;
    int intDefault = 0;  // int and bool
    float floatDefault = 0;
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, Trigger, True, False };

struct Condition {
    int parameter = -1;  // index into ControllerData::parameters
    ConditionMode mode = ConditionMode::Equals;
    int intValue = 0;
    float floatValue = 0;
};

struct Transition {
    int to = -1;  // index into ControllerData::states
    std::vector<Condition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0;  // seconds
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct StateDef {
    std::string name;
    float speed = 1;
    ClipData clip;
    std::vector<Transition> transitions;
    std::vector<int> trackBinding;  // per clip track: index into ControllerData::paths
};

struct ControllerData {
    std::string name;
    std::vector<ParamDef> parameters;
    std::vector<StateDef> states;
    std::vector<Transition> anyState;
    int entry = -1;                  // -1 only when there are no states
    std::vector<std::string> paths;  // every transform path any state animates

    int findState(std::string_view n) const;
    int findParameter(std::string_view n) const;
};

// Parsing: `label` names the source in error messages (usually the file).
ClipData parseClip(const nlohmann::json& doc, std::string name, const std::string& label);
ControllerData parseController(const nlohmann::json& doc, std::string name, const std::string& label);
// Read and parse a file; every failure (missing, bad JSON, bad content) is an AnimDataError.
ClipData loadClipFile(const std::filesystem::path& file, std::string name);
ControllerData loadControllerFile(const std::filesystem::path& file, std::string name);

const char* toString(ParamType type);

}  // namespace vt
