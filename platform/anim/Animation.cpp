/*
 * Plays clips by name, several at once while they fade, and writes their blended pose. The public
 * calls only change slots: which clip plays, its weight and where the weight is heading. advance
 * then moves each playing slot on, fires its events, fades it and mixes the result. Both go
 * through runtime(), which rebuilds slots and bindings when the clip lists changed. Events can
 * call back into this component in the middle of a step, so generation counters tell advance when
 * a slot or the whole list has changed under it.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimImpl.h"
#include "platform/anim/AnimationSystem.h"

namespace vt {

namespace {

struct Slot {
    std::string name;
    std::shared_ptr<const ClipData> data;
    std::vector<int> trackBinding;
    bool playing = false;
    anim::ClipCursor cursor;
    float weight = 0;
    float targetWeight = 0;
    float fadeRate = 0;  // weight per second towards targetWeight
    float speed = 1;
    uint64_t generation = 0;  // bumped by play/stop/crossFade, so a step in progress lets go of it

    // Leaves the clip rewound with no weight, so a pose that is still wanted must be noted before
    // the call. Speed is kept for the next play.
    void halt() {
        playing = false;
        weight = targetWeight = fadeRate = 0;
        cursor.restart();
        ++generation;
    }
};

}  // namespace

struct AnimationRuntime {
    bool resolved = false;
    std::vector<std::string> listed;  // `clips` and `clip` as last resolved
    std::string listedDefault;
    // Goes up with each rebuild of `slots`, after which indices and references into it no longer
    // hold.
    uint64_t listGeneration = 0;
    std::vector<Slot> slots;
    // One entry per transform path, shared by the slots; each slot's trackBinding indexes into it.
    std::vector<anim::Binding> bindings;
    anim::PoseMixer mixer;
    anim::WarnOnce warnings;

    Slot* find(std::string_view name) {
        for (Slot& s : slots)
            if (s.name == name) return &s;
        return nullptr;
    }
};

Animation::Animation() : rt_(std::make_unique<AnimationRuntime>()) {}
Animation::~Animation() = default;

void Animation::reflect(Reflector<Animation>& r) {
    r.field("clips", &Animation::clips);
    r.field("clip", &Animation::clip);
    r.field("playAutomatically", &Animation::playAutomatically);
    r.op("play", &Animation::opPlay);
    r.op("crossFade", &Animation::opCrossFade);
    r.op("stop", &Animation::opStop);
    r.op("isPlaying", &Animation::opIsPlaying);
}

// Call this before touching slots, and do not hold a Slot pointer across another call: a changed
// list moves the slots to a new vector.
AnimationRuntime& Animation::runtime() {
    AnimationRuntime& r = *rt_;
    if (r.resolved && r.listed == clips && r.listedDefault == clip) return r;
    r.resolved = true;
    // Recorded before loading, so a name that fails to load is not tried again until a list
    // changes.
    r.listed = clips;
    r.listedDefault = clip;
    ++r.listGeneration;

    std::vector<std::string> names = clips;
    if (!clip.empty() && std::find(names.begin(), names.end(), clip) == names.end()) names.push_back(clip);
    AnimationSystem& system = Engine::current().system<AnimationSystem>();
    std::vector<Slot> slots;
    for (const std::string& n : names) {
        if (std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.name == n; })) continue;
        if (Slot* old = r.find(n)) {  // a clip that stays keeps playing
            slots.push_back(std::move(*old));
            continue;
        }
        Slot s;
        s.name = n;
        s.data = system.clip(n);
        // A clip that did not load gets no slot, so other code may use s.data without a null
        // check.
        if (s.data) slots.push_back(std::move(s));
    }
    r.slots = std::move(slots);

    std::vector<anim::Binding> bindings;
    for (Slot& s : r.slots) {
        s.trackBinding.clear();
        for (const AnimTrack& t : s.data->tracks) {
            auto it = std::find_if(bindings.begin(), bindings.end(), [&](const anim::Binding& b) { return b.path == t.path; });
            if (it == bindings.end()) {
                // Reusing the old binding keeps its resolved target and its `reported` flag, so a
                // missing child is not warned about again after a list change.
                auto kept = std::find_if(r.bindings.begin(), r.bindings.end(), [&](const anim::Binding& b) { return b.path == t.path; });
                it = bindings.insert(bindings.end(), kept != r.bindings.end() ? *kept : anim::Binding{t.path, {}, false});
            }
            s.trackBinding.push_back(static_cast<int>(it - bindings.begin()));
        }
    }
    r.bindings = std::move(bindings);
    return r;
}

void Animation::start() {
    if (!playAutomatically) return;
    if (!clip.empty() || !clips.empty()) play();
}

bool Animation::play() {
    const std::string name = !clip.empty() ? clip : !clips.empty() ? clips.front() : std::string();
    if (name.empty()) {
        Log::warn("Animation on '{}': play: no default clip", gameObject().path());
        return false;
    }
    return play(name);
}

namespace {

Slot* lookup(AnimationRuntime& r, const Animation& a, std::string_view name, const char* call) {
    if (Slot* s = r.find(name)) return s;
    // The key joins call and name, so play and stop of the same unknown clip warn once each.
    if (r.warnings.first(std::string(call) + ":" + std::string(name)))
        Log::warn("Animation on '{}': {}: no clip '{}'", a.gameObject().path(), call, name);
    return nullptr;
}

}  // namespace

// Halts the other slots at once and gives the target full weight. A target that is still fading
// out is not rewound: it carries on from its current time at weight 1.
bool Animation::play(std::string_view name) {
    AnimationRuntime& r = runtime();
    Slot* target = lookup(r, *this, name, "play");
    if (!target) return false;
    for (Slot& s : r.slots)
        if (&s != target && (s.playing || s.weight > 0)) s.halt();
    if (!target->playing) target->cursor.restart();
    target->playing = true;
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    ++target->generation;
    return true;
}

// The target rises to weight 1 while the other playing clips fall to 0, all over the same time.
// Zero or negative seconds mean a plain play, which also keeps the divisions below from dividing
// by zero.
bool Animation::crossFade(std::string_view name, float seconds) {
    if (seconds <= 0) return play(name);
    AnimationRuntime& r = runtime();
    Slot* target = lookup(r, *this, name, "crossFade");
    if (!target) return false;
    for (Slot& s : r.slots) {
        // These slots keep their generation, so a clip whose own event starts the fade still
        // finishes its step.
        if (&s == target || !s.playing) continue;
        s.targetWeight = 0;
        // The rate starts from the current weight, so a fade begun during another still ends on
        // time: 0.6 over 0.5 s is 1.2 per second.
        s.fadeRate = s.weight / seconds;
    }
    if (!target->playing) {
        target->cursor.restart();
        target->weight = 0;
        target->playing = true;
    }
    target->targetWeight = 1;
    target->fadeRate = (1 - target->weight) / seconds;
    ++target->generation;
    return true;
}

void Animation::stop() {
    for (Slot& s : runtime().slots) s.halt();
}

void Animation::stop(std::string_view name) {
    if (Slot* s = lookup(runtime(), *this, name, "stop")) s->halt();
}

bool Animation::isPlaying(std::string_view name) {
    const Slot* s = runtime().find(name);
    return s && s->playing;
}

bool Animation::isPlaying() {
    const auto& slots = runtime().slots;
    return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.playing; });
}

bool Animation::hasClip(std::string_view name) { return runtime().find(name) != nullptr; }

float Animation::clipLength(std::string_view name) {
    const Slot* s = runtime().find(name);
    return s ? s->data->length : 0.f;
}

void Animation::setSpeed(std::string_view name, float speed) {
    // Negative speeds become 0, which freezes the clip; its fade still runs, as fades use the
    // unscaled step.
    if (Slot* s = lookup(runtime(), *this, name, "setSpeed")) s->speed = std::max(0.f, speed);
}

std::optional<AnimationClipState> Animation::clipState(std::string_view name) {
    const Slot* s = runtime().find(name);
    if (!s) return std::nullopt;
    AnimationClipState st;
    st.name = s->name;
    st.time = static_cast<float>(s->cursor.time);
    st.normalizedTime = static_cast<float>(s->cursor.normalized(*s->data));
    st.length = s->data->length;
    st.weight = s->weight;
    st.speed = s->speed;
    st.playing = s->playing;
    st.loop = s->data->loop;
    return st;
}

// ---- the frame step ----------------------------------------------------------

void Animation::advance(float seconds) {
    // Steps all playing slots first and mixes afterwards, so the pose reflects what the events
    // changed.
    AnimationRuntime& r = runtime();
    const double step = std::max(0.0, static_cast<double>(seconds));
    const uint64_t listGeneration = r.listGeneration;
    // Also false once an event disables or deactivates this component, which ends the step.
    auto listIntact = [&] { return r.listGeneration == listGeneration && isActiveAndEnabled(); };
    // Clips that reached their end this frame still show their last pose.
    struct Ended {
        size_t slot;
        float weight;
    };
    std::vector<Ended> ended;

    for (size_t i = 0; i < r.slots.size(); ++i) {
        if (!r.slots[i].playing) continue;
        // Holding the data here keeps it alive if an event drops the clip from the list during
        // stepClip.
        const std::shared_ptr<const ClipData> data = r.slots[i].data;
        const uint64_t generation = r.slots[i].generation;
        // The list is tested first because after a rebuild slot i may be another clip or not
        // exist.
        auto intact = [&] { return listIntact() && r.slots[i].generation == generation; };
        // stepClip writes the cursor before it fires anything, so an event may rewind the clip or
        // replace the slots without being overwritten.
        anim::stepClip(*data, r.slots[i].cursor, step * r.slots[i].speed, [&](const AnimEvent& e) {
            anim::sendEvent(*this, *data, e, r.warnings);
            return intact();
        });
        // Nothing is written this frame; transforms keep their last pose.
        if (!listIntact()) return;
        // Only this clip was stopped or started anew, so the other slots still get their step.
        if (!intact()) continue;

        Slot& s = r.slots[i];
        if (s.fadeRate > 0) {
            const float delta = s.fadeRate * static_cast<float>(step);
            // Clamping lands exactly on the target, which the equality test below relies on: 0.9
            // at 2 per second for 0.1 s gives 1, not 1.1.
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + delta)
                                                 : std::max(s.targetWeight, s.weight - delta);
            if (s.weight == s.targetWeight) s.fadeRate = 0;
            if (s.weight <= 0 && s.targetWeight <= 0) {
                s.halt();
                continue;
            }
        }
        if (!data->loop && s.cursor.time + anim::kTimeEpsilon >= data->length) {
            // Weight is saved first because halt clears it.
            ended.push_back({i, s.weight});
            s.halt();
        }
    }

    if (r.bindings.empty()) return;
    r.mixer.begin(r.bindings.size());
    for (const Slot& s : r.slots)
        if (s.playing) r.mixer.add(*s.data, s.trackBinding, s.cursor.sampleTime(*s.data), s.weight);
    for (const Ended& e : ended) {
        const Slot& s = r.slots[e.slot];
        // Sampled at the full length, since halt has already rewound the cursor.
        r.mixer.add(*s.data, s.trackBinding, s.data->length, e.weight);
    }
    r.mixer.apply(*this, r.bindings);
}

}  // namespace vt
