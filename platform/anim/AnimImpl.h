#pragma once
// Internals of the animation module shared by Animator and Animation: clip
// time keeping with events, key sampling, pose blending, event delivery.
// Not for game code.

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimData.h"
#include "platform/core/Core.h"

namespace vt::anim {

// Clip times are sums of float frame steps; a time this close to an event
// or exit time counts as having reached it, so a frame that lands on the
// time fires it in that frame and never again in the next.
inline constexpr double kTimeEpsilon = 1e-5;
// A single huge step on a very short looping clip must not spin for ever.
inline constexpr long kMaxPassesPerStep = 64;

// Where one playing clip is: seconds since it was entered, not wrapped, so
// loops can be counted.
struct ClipCursor {
    double time = 0;
    bool atEntry = true;  // the next step starts at entry: events at 0 fire too

    void restart() {
        time = 0;
        atEntry = true;
    }
    // Seconds into the clip to sample: wrapped when looping, held at the end otherwise.
    double sampleTime(const ClipData& clip) const {
        if (!clip.loop) return std::min(time, static_cast<double>(clip.length));
        return std::fmod(time, static_cast<double>(clip.length));
    }
    double normalized(const ClipData& clip) const {
        const double n = time / clip.length;
        return clip.loop ? n : std::min(n, 1.0);
    }
};

// Moves `cursor` on by `seconds` and calls fire(event) for every event the
// step passes, in time order, once per loop. `fire` returns false when the
// clip was stopped or replaced under it; the remaining events are dropped.
template <class F> void stepClip(const ClipData& clip, ClipCursor& cursor, double seconds, F&& fire) {
    const double from = cursor.time;
    const double to = from + std::max(0.0, seconds);
    const bool fromEntry = cursor.atEntry;
    cursor.time = to;
    cursor.atEntry = false;
    if (clip.events.empty()) return;
    const double length = clip.length;
    const double lower = from + kTimeEpsilon;  // exclusive, unless at entry
    const double upper = to + kTimeEpsilon;    // inclusive
    long firstPass = 0, lastPass = 0;
    if (clip.loop) {
        firstPass = std::max(0L, static_cast<long>(std::floor(lower / length)) - 1);
        lastPass = std::min(static_cast<long>(std::floor(upper / length)), firstPass + kMaxPassesPerStep);
    } else if (lower > length + kTimeEpsilon && !fromEntry) {
        return;
    }
    for (long pass = firstPass; pass <= lastPass; ++pass)
        for (const AnimEvent& e : clip.events) {
            const double t = static_cast<double>(pass) * length + e.time;
            if (t > upper) break;  // events are sorted
            if (t > lower || (fromEntry && pass == 0))
                if (!fire(e)) return;
        }
}

// Whether a transition's exit time (normalized) lies within this step of
// the source state. A looping state offers it once per loop from exitTime
// on; a non-looping one holds at its end, so it offers it from then on.
inline bool exitTimeReached(const ClipData& clip, double exitTime, double fromNormalized, double toNormalized) {
    const double eps = kTimeEpsilon / clip.length;
    if (!clip.loop) return toNormalized + eps >= exitTime;
    if (toNormalized + eps < exitTime) return false;
    // The last exitTime + k at or before the end of the step.
    const double k = std::floor(toNormalized + eps - exitTime);
    return exitTime + k > fromNormalized + eps;
}

Vector3 sampleKeys(const std::vector<AnimKey>& keys, float time);

// A transform a clip track writes to, found by path below the animated object.
struct Binding {
    std::string path;
    Ref<Transform> target;
    bool reported = false;  // missing, and already warned about
};

// Accumulates weighted samples of the clips playing this frame and writes the
// result: each property takes the weighted mean of the clips that animate it.
class PoseMixer {
public:
    void begin(size_t bindings);
    void add(const ClipData& clip, const std::vector<int>& trackBinding, double time, float weight);
    void apply(Component& owner, std::vector<Binding>& bindings);

private:
    struct Sum {
        Vector3 position;
        float positionWeight = 0;
        float qx = 0, qy = 0, qz = 0, qw = 0;
        float rotationWeight = 0;
    };
    std::vector<Sum> sums_;
};

// Names already warned about, so a call made every frame warns only once.
class WarnOnce {
public:
    bool first(std::string_view key) { return seen_.emplace(key).second; }

private:
    std::set<std::string, std::less<>> seen_;
};

// Calls the event's operation on every component of `source`'s object that
// registers it. Failures are logged, never thrown.
void sendEvent(Component& source, const ClipData& clip, const AnimEvent& event, WarnOnce& warnings);

}  // namespace vt::anim
