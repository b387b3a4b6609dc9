/*
 * Runs one state machine per component: game code sets parameters, and each frame advance() tests
 * them against transition conditions and poses the object. Methods that touch the machine go
 * through runtime(), which loads the controller when needed, so no separate setup call is
 * required. Within a frame the order is fixed: clips move and send events, then a transition may
 * be picked, then the pose is mixed. Event handlers may call back into the component meanwhile, so
 * jumps bump a shared generation counter that advance() checks after moving each clip.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimImpl.h"
#include "platform/anim/AnimationSystem.h"

namespace vt {

namespace {

struct ParamValue {
    int i = 0;  // int, bool and trigger
    float f = 0;
};

}  // namespace

// The mutable half of a machine. The shared ControllerData is const, so what differs between two
// animators on the same controller lives here.
struct AnimatorRuntime {
    bool loaded = false;
    std::string loadedName;
    std::shared_ptr<const ControllerData> data;
    // Parallel to data->parameters: the index from findParameter or Condition::parameter serves
    // for both.
    std::vector<ParamValue> params;

    // Below 0 there is no state to play, and advance() returns before indexing data->states.
    int state = -1;
    anim::ClipCursor cursor;
    int next = -1;  // destination of the running transition
    anim::ClipCursor nextCursor;
    // In seconds scaled by the animator's speed, and meaningful only while next is 0 or more.
    double elapsed = 0, duration = 0;
    // Bumped whenever code jumps the machine, so a frame's remaining events
    // and transitions are dropped when an event handler does so.
    uint64_t generation = 0;

    std::vector<anim::Binding> bindings;
    anim::PoseMixer mixer;
    anim::WarnOnce warnings;

    void resetParameters() {
        params.assign(data->parameters.size(), ParamValue{});
        for (size_t i = 0; i < params.size(); ++i) {
            params[i].i = data->parameters[i].intDefault;
            params[i].f = data->parameters[i].floatDefault;
        }
    }
    // A hard jump: any running transition is dropped, and the generation rises even when the state
    // entered is the current one.
    void enter(int s, double normalizedTime = 0) {
        state = s;
        next = -1;
        cursor.restart();
        // Turns normalized time into clip seconds: 0.5 in a 2 second clip sets the cursor to 1.0.
        if (s >= 0 && normalizedTime > 0) {
            cursor.time = normalizedTime * data->states[static_cast<size_t>(s)].clip.length;
            cursor.atEntry = false;
        }
        ++generation;
    }
    // Leaves generation alone, since advance() also calls this for its own transitions; code that
    // jumps from outside must bump it itself. A duration of 0 or less switches at once, so while
    // next is set, duration is never 0 and the blend weight can divide by it.
    void begin(int to, double seconds) {
        if (seconds <= 0) {
            state = to;
            next = -1;
            cursor.restart();
            return;
        }
        next = to;
        nextCursor.restart();
        elapsed = 0;
        duration = seconds;
    }
    // The destination keeps the cursor it had during the fade, so its clip plays on instead of
    // starting over.
    void finishTransition() {
        state = next;
        cursor = nextCursor;
        next = -1;
    }
};

namespace {

// Trigger and True are the same test here; clearing a used trigger is left to advance(). Greater
// and Less are strict: 3 is not Greater than 3.
bool holds(const Condition& c, const ControllerData& d, const std::vector<ParamValue>& params) {
    const ParamValue& v = params[static_cast<size_t>(c.parameter)];
    const bool isFloat = d.parameters[static_cast<size_t>(c.parameter)].type == ParamType::Float;
    switch (c.mode) {
        case ConditionMode::Equals: return v.i == c.intValue;
        case ConditionMode::NotEqual: return v.i != c.intValue;
        case ConditionMode::Greater: return isFloat ? v.f > c.floatValue : v.i > c.intValue;
        case ConditionMode::Less: return isFloat ? v.f < c.floatValue : v.i < c.intValue;
        case ConditionMode::Trigger:
        case ConditionMode::True: return v.i != 0;
        case ConditionMode::False: return v.i == 0;
    }
    return false;
}

// An empty condition list holds, so a transition with only an exit time fires on that time alone.
bool allHold(const Transition& t, const ControllerData& d, const std::vector<ParamValue>& params) {
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Condition& c) { return holds(c, d, params); });
}

// The first transition that may fire now: any-state ones first, then the
// current state's, each in file order.
const Transition* chooseTransition(const ControllerData& d, const AnimatorRuntime& r, double fromN, double toN) {
    const StateDef& s = d.states[static_cast<size_t>(r.state)];
    // fromN and toN are the normalized times before and after this frame's movement. Exit times
    // are measured on the current state's clip, for any-state transitions too.
    auto ready = [&](const Transition& t) {
        if (t.hasExitTime && !anim::exitTimeReached(s.clip, t.exitTime, fromN, toN)) return false;
        return allHold(t, d, r.params);
    };
    for (const Transition& t : d.anyState) {
        if (t.to == r.state && !t.canTransitionToSelf) continue;  // would restart its own destination every frame
        if (ready(t)) return &t;
    }
    for (const Transition& t : s.transitions)
        if (ready(t)) return &t;
    return nullptr;
}

AnimatorStateInfo infoOf(const StateDef& s, const anim::ClipCursor& c, float animatorSpeed) {
    AnimatorStateInfo info;
    info.name = s.name;
    info.clip = s.clip.name;
    info.normalizedTime = static_cast<float>(c.normalized(s.clip));
    info.length = s.clip.length;
    info.speed = s.speed * animatorSpeed;
    info.loop = s.clip.loop;
    return info;
}

}  // namespace

Animator::Animator() : rt_(std::make_unique<AnimatorRuntime>()) {}
// Defined here because the header only forward-declares AnimatorRuntime, and unique_ptr needs the
// complete type to delete it.
Animator::~Animator() = default;

void Animator::reflect(Reflector<Animator>& r) {
    r.field("controller", &Animator::controller);
    r.field("speed", &Animator::speed);
    r.op("setInteger", &Animator::opSetInteger);
    r.op("getInteger", &Animator::opGetInteger);
    r.op("setFloat", &Animator::opSetFloat);
    r.op("setBool", &Animator::opSetBool);
    r.op("setTrigger", &Animator::opSetTrigger);
    r.op("resetTrigger", &Animator::opResetTrigger);
    r.op("play", &Animator::opPlay);
    r.op("rebind", &Animator::rebind);
    r.op("currentStateName", &Animator::opCurrentStateName);
    r.op("isInTransition", &Animator::opIsInTransition);
}

// Comparing names on each call lets a plain assignment to controller take effect at the next use.
// A reload discards old parameter values, since the indices belong to the old machine.
AnimatorRuntime& Animator::runtime() {
    AnimatorRuntime& r = *rt_;
    if (r.loaded && r.loadedName == controller) return r;
    // Without this flag a controller left empty would match the fresh loadedName, and data would
    // stay null.
    r.loaded = true;
    r.loadedName = controller;
    r.data = Engine::current().system<AnimationSystem>().controller(controller);
    r.resetParameters();
    r.bindings.clear();
    for (const std::string& p : r.data->paths) r.bindings.push_back({p, {}, false});
    // Comes after the parameter reset, and bumps generation, so a reload triggered inside an event
    // handler also ends the running step.
    r.enter(r.data->entry);
    return r;
}

// ---- parameters --------------------------------------------------------------

namespace {

// Gives the value's slot, or null when the name is unknown or the type differs. The warning key
// joins call and name, so a bad name used in both setBool and getBool warns once for each.
ParamValue* findParam(AnimatorRuntime& r, const Animator& a, std::string_view name, ParamType type, const char* call) {
    const int i = r.data->findParameter(name);
    const ParamType found = i >= 0 ? r.data->parameters[static_cast<size_t>(i)].type : type;
    if (i >= 0 && found == type) return &r.params[static_cast<size_t>(i)];
    if (r.warnings.first(std::string(call) + ":" + std::string(name))) {
        if (i < 0)
            Log::warn("Animator on '{}' ({}): {}: no parameter '{}'", a.gameObject().path(), r.loadedName, call, name);
        else
            Log::warn("Animator on '{}' ({}): {}: '{}' is a parameter of type {}", a.gameObject().path(), r.loadedName,
                      call, name, toString(found));
    }
    return nullptr;
}

}  // namespace

void Animator::setInteger(std::string_view name, int value) {
    if (ParamValue* p = findParam(runtime(), *this, name, ParamType::Int, "setInteger")) p->i = value;
}
int Animator::getInteger(std::string_view name) {
    const ParamValue* p = findParam(runtime(), *this, name, ParamType::Int, "getInteger");
    return p ? p->i : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (ParamValue* p = findParam(runtime(), *this, name, ParamType::Float, "setFloat")) p->f = value;
}
float Animator::getFloat(std::string_view name) {
    const ParamValue* p = findParam(runtime(), *this, name, ParamType::Float, "getFloat");
    return p ? p->f : 0.f;
}
void Animator::setBool(std::string_view name, bool value) {
    if (ParamValue* p = findParam(runtime(), *this, name, ParamType::Bool, "setBool")) p->i = value ? 1 : 0;
}
bool Animator::getBool(std::string_view name) {
    const ParamValue* p = findParam(runtime(), *this, name, ParamType::Bool, "getBool");
    return p && p->i != 0;
}
// Setting a trigger twice before a transition uses it counts as once.
void Animator::setTrigger(std::string_view name) {
    if (ParamValue* p = findParam(runtime(), *this, name, ParamType::Trigger, "setTrigger")) p->i = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (ParamValue* p = findParam(runtime(), *this, name, ParamType::Trigger, "resetTrigger")) p->i = 0;
}
bool Animator::hasParameter(std::string_view name) { return runtime().data->findParameter(name) >= 0; }

// ---- states ------------------------------------------------------------------

bool Animator::play(std::string_view state, float normalizedTime) {
    AnimatorRuntime& r = runtime();
    const int s = r.data->findState(state);
    if (s < 0) {
        if (r.warnings.first("play:" + std::string(state)))
            Log::warn("Animator on '{}' ({}): play: no state '{}'", gameObject().path(), r.loadedName, state);
        return false;
    }
    // Negative times are clamped to the start of the clip.
    r.enter(s, std::max(0.f, normalizedTime));
    return true;
}

// If A is already fading into B, B becomes the source and A's remaining share leaves the pose at
// once. Zero or negative seconds become a plain play(), including its warning for an unknown
// state.
bool Animator::crossFade(std::string_view state, float seconds) {
    if (seconds <= 0) return play(state);
    AnimatorRuntime& r = runtime();
    const int s = r.data->findState(state);
    if (s < 0) {
        if (r.warnings.first("crossFade:" + std::string(state)))
            Log::warn("Animator on '{}' ({}): crossFade: no state '{}'", gameObject().path(), r.loadedName, state);
        return false;
    }
    if (r.next >= 0) r.finishTransition();  // fade on from what was fading in
    r.begin(s, seconds);
    // begin() does not do this, and without it an advance() that is waiting on an event handler
    // would carry on with its old step.
    ++r.generation;
    return true;
}

// Path bindings are kept; only parameters, state and cursor are reset.
void Animator::rebind() {
    AnimatorRuntime& r = runtime();
    r.resetParameters();
    r.enter(r.data->entry);
}

AnimatorStateInfo Animator::currentState(int layer) {
    AnimatorRuntime& r = runtime();
    if (layer != 0 || r.state < 0) return {};
    return infoOf(r.data->states[static_cast<size_t>(r.state)], r.cursor, speed);
}

AnimatorStateInfo Animator::nextState(int layer) {
    AnimatorRuntime& r = runtime();
    if (layer != 0 || r.next < 0) return {};
    return infoOf(r.data->states[static_cast<size_t>(r.next)], r.nextCursor, speed);
}

bool Animator::isInTransition(int layer) { return layer == 0 && runtime().next >= 0; }

bool Animator::hasState(std::string_view state) { return runtime().data->findState(state) >= 0; }

// ---- the frame step ----------------------------------------------------------

void Animator::advance(float seconds) {
    AnimatorRuntime& r = runtime();
    if (r.state < 0) return;
    // Held for the step: an event handler may swap the machine out.
    const std::shared_ptr<const ControllerData> data = r.data;
    const ControllerData& d = *data;
    // A negative speed gives a step of 0, not reverse play. Conditions are still tested and the
    // pose still written on such a frame.
    const double step = std::max(0.0, static_cast<double>(seconds) * speed);
    const uint64_t generation = r.generation;
    // Also false once a handler has disabled the component or deactivated its object, so nothing
    // further is written this frame.
    auto undisturbed = [&] { return r.generation == generation && isActiveAndEnabled(); };
    auto run = [&](const StateDef& s, anim::ClipCursor& c) {
        anim::stepClip(s.clip, c, step * s.speed, [&](const AnimEvent& e) {
            anim::sendEvent(*this, s.clip, e, r.warnings);
            return undisturbed();
        });
        return undisturbed();
    };

    // While a transition runs no other is considered; only code can interrupt it. Both clips move
    // at their own state's speed, the source's events going out first.
    if (r.next >= 0) {
        if (!run(d.states[static_cast<size_t>(r.state)], r.cursor)) return;
        if (!run(d.states[static_cast<size_t>(r.next)], r.nextCursor)) return;
        // State speeds do not count here: a 0.25 second fade at animator speed 2 takes 0.125
        // seconds of frame time.
        r.elapsed += step;
        if (r.elapsed + anim::kTimeEpsilon >= r.duration) r.finishTransition();
    } else {
        const StateDef& s = d.states[static_cast<size_t>(r.state)];
        // Must be read before run() moves the cursor. From 0.4 seconds in a 2 second clip, a 0.2
        // second move gives the range 0.2 to 0.3.
        const double fromN = r.cursor.time / s.clip.length;
        if (!run(s, r.cursor)) return;
        if (const Transition* t = chooseTransition(d, r, fromN, r.cursor.time / s.clip.length)) {
            // Only the chosen transition's triggers are cleared; others stay set for later frames.
            for (const Condition& c : t->conditions)
                if (c.mode == ConditionMode::Trigger) r.params[static_cast<size_t>(c.parameter)].i = 0;
            r.begin(t->to, t->duration);
        }
    }

    if (d.paths.empty()) return;
    r.mixer.begin(d.paths.size());
    // Looked up again because the state may have changed above.
    const StateDef& cur = d.states[static_cast<size_t>(r.state)];
    if (r.next >= 0) {
        const StateDef& nxt = d.states[static_cast<size_t>(r.next)];
        // With 0.05 of 0.2 seconds elapsed, w is 0.25 and the source keeps 0.75. On the frame a
        // fade starts w is 0, so the source still shows alone.
        const float w = static_cast<float>(std::clamp(r.elapsed / r.duration, 0.0, 1.0));
        r.mixer.add(cur.clip, cur.trackBinding, r.cursor.sampleTime(cur.clip), 1.f - w);
        r.mixer.add(nxt.clip, nxt.trackBinding, r.nextCursor.sampleTime(nxt.clip), w);
    } else {
        r.mixer.add(cur.clip, cur.trackBinding, r.cursor.sampleTime(cur.clip), 1.f);
    }
    r.mixer.apply(*this, r.bindings);
}

}  // namespace vt
