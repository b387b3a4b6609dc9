/*
 * Reads clip and controller JSON into ClipData and ControllerData, checking strictly on the way
 * and throwing AnimDataError at the first problem. The load functions read a file and hand the
 * document to parseClip or parseController, which walk it through Node so that each complaint
 * carries its place. Clip files and controller states share readClipBody. Names of parameters,
 * states and track paths become indices into the controller's lists, so the order of parsing
 * matters: parameters, then states, then transition targets, and track bindings last.
 */
#include "platform/anim/AnimData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>

#include "platform/core/JsonRead.h"

namespace vt {
namespace {

using nlohmann::json;

// A JSON value together with where it sits in the file, so every complaint
// names the file and the key ("states[2].transitions[0].to").
class Node {
public:
    // Keeps references to the value and the label but its own copy of the path. The document and
    // the label must outlive the Node; the Node it was made from need not, which is why looping
    // over n["conditions"].items() works on a temporary.
    Node(const json& value, std::string path, const std::string& label) : j_(value), path_(std::move(path)), label_(label) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw AnimDataError(label_ + ": " + (path_.empty() ? std::string("top level") : path_) + ": " + what);
    }

    const json& raw() const { return j_; }
    const std::string& path() const { return path_; }

    // Requires an object whose keys are all in `allowed`.
    void expectKeys(std::initializer_list<std::string_view> allowed) const {
        if (!j_.is_object()) fail("expected an object, got " + jsonPrefix(j_));
        for (const auto& [key, value] : j_.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            std::string list;
            for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            // Fails through a Node for the offending key, so the message points at the misspelt
            // key and not at the object around it.
            Node(value, join(key), label_).fail("unknown key (allowed: " + list + ")");
        }
    }

    // For keys that may be absent: the parent's value is passed only to build a Node with the
    // right path, so the message should not quote the value.
    [[noreturn]] void failKey(const char* key, const std::string& what) const { Node(j_, join(key), label_).fail(what); }

    bool has(const char* key) const { return j_.contains(key); }
    // Throws when the key is missing, so optional keys have to be tested with has() first. A key
    // written as null counts as present.
    Node operator[](const char* key) const {
        if (!j_.contains(key)) failKey(key, "missing");
        return Node(j_.at(key), join(key), label_);
    }
    std::vector<Node> items() const {
        if (!j_.is_array()) fail("expected a list, got " + jsonPrefix(j_));
        std::vector<Node> out;
        for (size_t i = 0; i < j_.size(); ++i) out.emplace_back(j_[i], path_ + "[" + std::to_string(i) + "]", label_);
        return out;
    }

    float number() const {
        if (!j_.is_number()) fail("expected a number, got " + jsonPrefix(j_));
        const double d = j_.get<double>();
        // Checked as a double before the cast, because converting a value beyond the float range,
        // such as 1e39, is undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            fail("expected a number within the float range, got " + jsonPrefix(j_));
        return static_cast<float>(d);
    }
    float nonNegative() const {
        const float f = number();
        if (f < 0) fail("must not be negative, got " + jsonPrefix(j_));
        return f;
    }
    int integer() const {
        // Tests the JSON type and not the value, so 3 is accepted and 3.0 is refused.
        if (!j_.is_number_integer()) fail("expected a whole number, got " + jsonPrefix(j_));
        const long long v = j_.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) fail("integer out of range");
        return static_cast<int>(v);
    }
    bool boolean() const {
        if (!j_.is_boolean()) fail("expected true or false, got " + jsonPrefix(j_));
        return j_.get<bool>();
    }
    std::string text() const {
        if (!j_.is_string()) fail("expected a text, got " + jsonPrefix(j_));
        return j_.get<std::string>();
    }
    std::string name() const {
        std::string s = text();
        if (s.empty()) fail("must not be empty");
        return s;
    }
    Vector3 vector() const {
        if (!j_.is_array() || j_.size() != 3) fail("expected [x, y, z], got " + jsonPrefix(j_));
        Vector3 v;
        // Each component gets its own Node, so a bad second number is reported as
        // "position[0].value[1]" and not just as a bad vector.
        for (int i = 0; i < 3; ++i) v[i] = Node(j_[static_cast<size_t>(i)], path_ + "[" + std::to_string(i) + "]", label_).number();
        return v;
    }

private:
    std::string join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

    const json& j_;
    std::string path_;
    const std::string& label_;
};

// Leaves a non-empty list in time order, which lastKeyTime relies on when it looks only at the
// last key. Two keys at the same time are allowed.
std::vector<AnimKey> readKeys(const Node& list) {
    std::vector<AnimKey> keys;
    for (const Node& k : list.items()) {
        k.expectKeys({"time", "value", "step"});
        AnimKey key;
        key.time = k["time"].nonNegative();
        key.value = k["value"].vector();
        if (k.has("step")) key.step = k["step"].boolean();
        if (!keys.empty() && key.time < keys.back().time)
            k["time"].fail("keys must be in time order (" + std::to_string(key.time) + " after " +
                           std::to_string(keys.back().time) + ")");
        keys.push_back(key);
    }
    if (keys.empty()) list.fail("a track list needs at least one key");
    return keys;
}

std::vector<AnimTrack> readTracks(const Node& list) {
    std::vector<AnimTrack> tracks;
    for (const Node& t : list.items()) {
        t.expectKeys({"path", "position", "rotation"});
        AnimTrack track;
        if (t.has("path")) track.path = t["path"].text();
        // A missing path, "" and "." all end up as the empty path. This has to happen before the
        // duplicate test, or two spellings of one path would pass as different tracks.
        if (track.path == ".") track.path.clear();
        for (const AnimTrack& other : tracks)
            if (other.path == track.path) t["path"].fail("a second track for '" + track.path + "'; merge them");
        if (t.has("position")) track.position = readKeys(t["position"]);
        if (t.has("rotation")) track.rotation = readKeys(t["rotation"]);
        if (track.position.empty() && track.rotation.empty()) t.fail("a track needs \"position\" or \"rotation\" keys");
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<AnimEvent> readEvents(const Node& list) {
    std::vector<AnimEvent> events;
    for (const Node& e : list.items()) {
        e.expectKeys({"time", "operation", "argument"});
        AnimEvent ev;
        ev.time = e["time"].nonNegative();
        ev.operation = e["operation"].name();
        if (e.has("argument")) {
            // Set apart from the value, so an argument written as null can still be told from no
            // argument.
            ev.hasArgument = true;
            ev.argument = e["argument"].raw();
        }
        events.push_back(std::move(ev));
    }
    // Events may be written in any order, unlike keys. The stable sort keeps file order among
    // events at the same time.
    std::stable_sort(events.begin(), events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return events;
}

// Gives 0 when there are no tracks, which readClipBody treats as no usable length.
float lastKeyTime(const std::vector<AnimTrack>& tracks) {
    float last = 0;
    for (const auto& t : tracks) {
        if (!t.position.empty()) last = std::max(last, t.position.back().time);
        if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
    }
    return last;
}

// The clip keys shared by clip files and states; `node` has been key-checked.
ClipData readClipBody(const Node& node, std::string name) {
    ClipData clip;
    clip.name = std::move(name);
    if (node.has("tracks")) clip.tracks = readTracks(node["tracks"]);
    if (node.has("events")) clip.events = readEvents(node["events"]);
    if (node.has("loop")) clip.loop = node["loop"].boolean();
    if (node.has("length")) {
        clip.length = node["length"].number();
        if (clip.length <= 0) node["length"].fail("must be above 0");
    } else {
        // With position keys up to 1.2 and rotation keys up to 1.5, an unwritten length becomes
        // 1.5. Events do not count towards it, so a clip with events alone must state its length.
        clip.length = lastKeyTime(clip.tracks);
        if (clip.length <= 0) node.fail("\"length\" is required (no keys after time 0 to take it from)");
    }
    const float last = lastKeyTime(clip.tracks);
    // Can only trigger for a written length, since a derived one equals the last key time; the
    // "length" node named in the message therefore exists. The small margin absorbs rounding.
    if (last > clip.length + 1e-6f)
        node["length"].fail("a key at " + std::to_string(last) + " s lies beyond the length " + std::to_string(clip.length));
    for (size_t i = 0; i < clip.events.size(); ++i)
        if (clip.events[i].time > clip.length + 1e-6f)
            node["events"].fail("event '" + clip.events[i].operation + "' at " + std::to_string(clip.events[i].time) +
                                " s lies beyond the length " + std::to_string(clip.length));
    return clip;
}

ParamType readParamType(const Node& n) {
    const std::string t = n.text();
    if (t == "int") return ParamType::Int;
    if (t == "float") return ParamType::Float;
    if (t == "bool") return ParamType::Bool;
    if (t == "trigger") return ParamType::Trigger;
    n.fail("unknown type '" + t + "' (use int, float, bool or trigger)");
}

// The order of the result matters: conditions refer to parameters by their index in this list.
std::vector<ParamDef> readParameters(const Node& list) {
    std::vector<ParamDef> params;
    for (const Node& p : list.items()) {
        p.expectKeys({"name", "type", "default"});
        ParamDef def;
        def.name = p["name"].name();
        for (const ParamDef& other : params)
            if (other.name == def.name) p["name"].fail("a second parameter named '" + def.name + "'");
        def.type = readParamType(p["type"]);
        if (p.has("default")) {
            const Node d = p["default"];
            switch (def.type) {
                case ParamType::Int: def.intDefault = d.integer(); break;
                case ParamType::Float: def.floatDefault = d.number(); break;
                // Bools share the int field, as 0 or 1.
                case ParamType::Bool: def.intDefault = d.boolean() ? 1 : 0; break;
                case ParamType::Trigger: d.fail("a trigger has no default; it starts unset"); break;
            }
        }
        params.push_back(std::move(def));
    }
    return params;
}

ConditionMode readMode(const Node& n, ParamType type) {
    const std::string m = n.text();
    struct Entry {
        const char* name;
        ConditionMode mode;
    };
    static constexpr Entry modes[] = {{"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
                                      {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                                      {"trigger", ConditionMode::Trigger}, {"true", ConditionMode::True},
                                      {"false", ConditionMode::False}};
    const auto it = std::find_if(std::begin(modes), std::end(modes), [&](const Entry& e) { return m == e.name; });
    if (it == std::end(modes))
        n.fail("unknown mode '" + m + "' (use equals, notEqual, greater, less, trigger, true or false)");
    const ConditionMode mode = it->mode;
    // The Int test is an order comparison: it needs Equals, NotEqual, Greater and Less to come
    // first in ConditionMode, with Less the last of them. A mode inserted among them would be
    // accepted for ints. Floats take only greater and less, so no condition depends on exact float
    // equality.
    const bool fits = [&] {
        switch (type) {
            case ParamType::Int: return mode <= ConditionMode::Less;
            case ParamType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
            case ParamType::Bool: return mode == ConditionMode::True || mode == ConditionMode::False;
            case ParamType::Trigger: return mode == ConditionMode::Trigger;
        }
        return false;
    }();
    if (!fits) n.fail("mode '" + m + "' does not apply to " + toString(type) + " parameters");
    return mode;
}

// Needs the finished parameter list, because the parameter's type decides which modes and values
// are legal. For an int parameter "ammo" at index 2, {"parameter": "ammo", "mode": "greater",
// "value": 3} becomes parameter 2, Greater, intValue 3.
Condition readCondition(const Node& c, const std::vector<ParamDef>& params) {
    c.expectKeys({"parameter", "mode", "value"});
    Condition cond;
    const Node pn = c["parameter"];
    const std::string pname = pn.name();
    const auto it = std::find_if(params.begin(), params.end(), [&](const ParamDef& p) { return p.name == pname; });
    if (it == params.end()) pn.fail("no parameter named '" + pname + "'");
    cond.parameter = static_cast<int>(it - params.begin());
    const ParamType type = it->type;
    // A trigger or bool condition may leave the mode out and then means "is set" or "is true";
    // ints and floats have no obvious default and must name one.
    if (c.has("mode")) cond.mode = readMode(c["mode"], type);
    else if (type == ParamType::Trigger) cond.mode = ConditionMode::Trigger;
    else if (type == ParamType::Bool) cond.mode = ConditionMode::True;
    else c.failKey("mode", std::string("missing (") + toString(type) + " conditions need one)");
    // Relies on the same enum order as readMode. A comparing mode can only come from a written
    // "mode", so the message below can read that key.
    const bool compares = cond.mode <= ConditionMode::Less;
    if (compares) {
        if (!c.has("value")) c.failKey("value", "missing (mode '" + c["mode"].text() + "' compares with a value)");
        const Node v = c["value"];
        if (type == ParamType::Int) cond.intValue = v.integer();
        else cond.floatValue = v.number();
    } else if (c.has("value")) {
        c["value"].fail(std::string(toString(type)) + " conditions take no value");
    }
    return cond;
}

// `to` names are resolved after every state is known.
struct PendingTransition {
    Transition t;
    std::string to;
    // The path of the "to" key, kept as text for the error message, since the Node is gone by the
    // time the name is resolved.
    std::string where;
};

PendingTransition readTransition(const Node& n, const std::vector<ParamDef>& params, bool fromAnyState) {
    // Only transitions from any state accept canTransitionToSelf; in a state's own list it is
    // reported as an unknown key.
    if (fromAnyState) n.expectKeys({"to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    else n.expectKeys({"to", "conditions", "hasExitTime", "exitTime", "duration"});
    PendingTransition p;
    p.to = n["to"].name();
    p.where = n["to"].path();
    if (n.has("conditions"))
        for (const Node& c : n["conditions"].items()) p.t.conditions.push_back(readCondition(c, params));
    // Writing exitTime alone switches the exit time on. An explicit hasExitTime wins, so false
    // beside an exitTime leaves the time stored but unused as a condition for this check.
    p.t.hasExitTime = n.has("hasExitTime") ? n["hasExitTime"].boolean() : n.has("exitTime");
    if (n.has("exitTime")) p.t.exitTime = n["exitTime"].nonNegative();
    if (n.has("duration")) p.t.duration = n["duration"].nonNegative();
    if (n.has("canTransitionToSelf")) p.t.canTransitionToSelf = n["canTransitionToSelf"].boolean();
    // Nothing would hold it back: it would fire every frame.
    if (p.t.conditions.empty() && !p.t.hasExitTime) n.fail("a transition needs conditions or an exit time");
    return p;
}

// Gives each distinct path one slot in c.paths, shared by all states, and fills trackBinding in
// step with clip.tracks. If the first state has tracks "body" and "arm" and the second "arm" and
// "leg", paths is body, arm, leg and the bindings are 0, 1 and 1, 2.
void bindTracks(ControllerData& c) {
    for (StateDef& s : c.states) {
        s.trackBinding.clear();
        for (const AnimTrack& t : s.clip.tracks) {
            auto it = std::find(c.paths.begin(), c.paths.end(), t.path);
            // The iterator returned by insert replaces the old one, which growth of the vector may
            // have invalidated.
            if (it == c.paths.end()) it = c.paths.insert(c.paths.end(), t.path);
            s.trackBinding.push_back(static_cast<int>(it - c.paths.begin()));
        }
    }
}

// Turns both failures, an unopened file and bad JSON, into AnimDataError with the file name, so
// callers have one type to catch.
json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw AnimDataError(file.string() + ": cannot open the file");
    try {
        return readJson(in);
    } catch (const JsonReadError& e) {
        throw AnimDataError(file.string() + ": not valid JSON: " + e.what());
    }
}

}  // namespace

const char* toString(ParamType type) {
    switch (type) {
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
        case ParamType::Bool: return "bool";
        case ParamType::Trigger: return "trigger";
    }
    return "?";
}

// An exact match or -1. The parser uses -1 both to accept a new state name and to reject an
// unknown target.
int ControllerData::findState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int ControllerData::findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// The name comes from the caller, as a clip document has no key for it; the label serves only the
// error messages.
ClipData parseClip(const json& doc, std::string name, const std::string& label) {
    const Node root(doc, "", label);
    root.expectKeys({"length", "loop", "tracks", "events"});
    return readClipBody(root, std::move(name));
}

ControllerData parseController(const json& doc, std::string name, const std::string& label) {
    const Node root(doc, "", label);
    root.expectKeys({"parameters", "states", "anyState", "entry"});
    ControllerData c;
    c.name = std::move(name);
    if (root.has("parameters")) c.parameters = readParameters(root["parameters"]);

    // Runs parallel to c.states: pending[i] holds the transitions of states[i], so both lists must
    // grow together in the loop.
    std::vector<std::vector<PendingTransition>> pending;
    if (root.has("states"))
        for (const Node& s : root["states"].items()) {
            s.expectKeys({"name", "clip", "speed", "length", "loop", "tracks", "events", "transitions"});
            StateDef state;
            state.name = s["name"].name();
            if (c.findState(state.name) >= 0) s["name"].fail("a second state named '" + state.name + "'");
            // A state holds its clip's data inline; "clip" only names it, and without that key the
            // clip takes the state's name.
            state.clip = readClipBody(s, s.has("clip") ? s["clip"].name() : state.name);
            if (s.has("speed")) state.speed = s["speed"].nonNegative();
            std::vector<PendingTransition> mine;
            if (s.has("transitions"))
                for (const Node& t : s["transitions"].items()) mine.push_back(readTransition(t, c.parameters, false));
            pending.push_back(std::move(mine));
            c.states.push_back(std::move(state));
        }

    // Runs only after the loop over states, so a transition may lead to a state written later in
    // the file or back to its own.
    auto resolve = [&](PendingTransition& p) {
        p.t.to = c.findState(p.to);
        if (p.t.to < 0) throw AnimDataError(label + ": " + p.where + ": no state named '" + p.to + "'");
        return p.t;
    };
    for (size_t i = 0; i < pending.size(); ++i)
        for (PendingTransition& p : pending[i]) c.states[i].transitions.push_back(resolve(p));
    if (root.has("anyState"))
        for (const Node& t : root["anyState"].items()) {
            PendingTransition p = readTransition(t, c.parameters, true);
            c.anyState.push_back(resolve(p));
        }

    if (root.has("entry")) {
        const Node e = root["entry"];
        c.entry = c.findState(e.name());
        if (c.entry < 0) e.fail("no state named '" + e.text() + "'");
    } else if (!c.states.empty()) {
        // Without "entry" the first state written is the start, so reordering the states changes
        // where such a controller begins. With no states, entry keeps its initial value.
        c.entry = 0;
    }
    // Comes after the last state has been added, because the bindings cover just the states
    // present at this moment.
    bindTracks(c);
    return c;
}

ClipData loadClipFile(const std::filesystem::path& file, std::string name) {
    return parseClip(readJsonFile(file), std::move(name), file.string());
}

// The file's path becomes the label, so errors in the content name the file just as errors in
// opening it do.
ControllerData loadControllerFile(const std::filesystem::path& file, std::string name) {
    return parseController(readJsonFile(file), std::move(name), file.string());
}

}  // namespace vt
