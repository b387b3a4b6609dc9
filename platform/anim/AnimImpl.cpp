/*
 * Turns clip data into poses and operation calls. For a pose the caller runs begin, then add once
 * for each clip with its weight, then apply: add sums the weighted samples from sampleKeys per
 * bound transform, and apply averages them and writes local positions and rotations. The indices
 * in trackBinding must fit the count given to begin and the bindings given to apply. sendEvent
 * shares no state with the mixer.
 */
#include "platform/anim/AnimImpl.h"

#include <algorithm>

namespace vt::anim {

// Needs at least one key, sorted by time. Outside the keys the first or last value holds. The
// early returns also ensure that upper_bound finds a key with one before it, and that b.time >
// a.time, so the division is never by zero. Keys at 0 and 2 with x 0 and 10 give 2.5 at time 0.5.
Vector3 sampleKeys(const std::vector<AnimKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& a = *(next - 1);
    const AnimKey& b = *next;
    if (a.step) return a.value;
    return Vector3::lerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

void PoseMixer::begin(size_t bindings) {
    sums_.assign(bindings, Sum{});
}

void PoseMixer::add(const ClipData& clip, const std::vector<int>& trackBinding, double time, float weight) {
    if (weight <= 0) return;
    const float t = static_cast<float>(time);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        Sum& s = sums_[static_cast<size_t>(trackBinding[i])];
        if (!track.position.empty()) {
            s.position += sampleKeys(track.position, t) * weight;
            s.positionWeight += weight;
        }
        if (!track.rotation.empty()) {
            Quaternion q = Quaternion::euler(sampleKeys(track.rotation, t));
            // q and -q are the same turn; add them the same way round.
            if (s.rotationWeight > 0 && s.qx * q.x + s.qy * q.y + s.qz * q.z + s.qw * q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
            s.qx += q.x * weight;
            s.qy += q.y * weight;
            s.qz += q.z * weight;
            s.qw += q.w * weight;
            s.rotationWeight += weight;
        }
    }
}

void PoseMixer::apply(Component& owner, std::vector<Binding>& bindings) {
    for (size_t i = 0; i < sums_.size(); ++i) {
        const Sum& s = sums_[i];
        // A transform that no clip contributed to is left alone, so it keeps its last pose.
        if (s.positionWeight <= 0 && s.rotationWeight <= 0) continue;
        Binding& b = bindings[i];
        Transform* target = b.target.get();
        // The lookup is repeated each frame while the child is missing, so one added later is
        // picked up; `reported` only silences the warning.
        if (!target) {
            target = owner.transform().find(b.path);
            if (!target) {
                if (!b.reported)
                    Log::warn("{} on '{}': no child '{}' to animate", owner.typeName(), owner.gameObject().path(), b.path);
                b.reported = true;
                continue;
            }
            b.target = target;
        }
        // Dividing by the weight of this property alone lets partial weights still give a full
        // pose: x 4 at 0.25 and x 8 at 0.5 give 5 / 0.75, about 6.67.
        if (s.positionWeight > 0) target->setLocalPosition(s.position / s.positionWeight);
        if (s.rotationWeight > 0) target->setLocalRotation(Quaternion(s.qx, s.qy, s.qz, s.qw));  // normalises
    }
}

void sendEvent(Component& source, const ClipData& clip, const AnimEvent& event, WarnOnce& warnings) {
    GameObject& object = source.gameObject();
    bool taken = false;
    for (Component* c : object.getComponents<Component>()) {
        const OperationInfo* op = c->type().operation(event.operation);
        if (!op) continue;
        // Set before the arity check, so a mismatch logs its own error and not also the missing
        // operation warning.
        taken = true;
        // An argument given to an operation that takes none is accepted and dropped.
        if (op->arity > 1 || (op->arity == 1 && !event.hasArgument)) {
            Log::error("animation event '{}' of clip '{}' on '{}': {}.{} takes {} argument(s), the event gives {}",
                       event.operation, clip.name, object.path(), c->typeName(), event.operation, op->arity,
                       event.hasArgument ? 1 : 0);
            continue;
        }
        // One component that throws does not keep the event from the others.
        try {
            callOperation(*c, event.operation, op->arity == 0 ? nlohmann::json::array() : nlohmann::json::array({event.argument}));
        } catch (const std::exception& e) {
            Log::error("animation event '{}' of clip '{}' on '{}': {} threw: {}", event.operation, clip.name,
                       object.path(), c->typeName(), e.what());
        }
    }
    if (!taken && warnings.first(event.operation))
        Log::warn("animation event '{}' of clip '{}' on '{}': no component has that operation", event.operation,
                  clip.name, object.path());
}

}  // namespace vt::anim
