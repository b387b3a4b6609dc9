/*
 * Captures and writes the animated values behind each kind of tween. A "from" tween goes through
 * jumpToFrom first; beginTween then fixes start, end and, when a speed is set, the duration.
 * applyTween works from those captured values on every step, so it must not run before beginTween.
 * The per-kind reading and writing is shared by all three through read and write.
 */
#include "platform/tween/TweenImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace vt {

namespace {

bool named(uint8_t axes, int axis) { return (axes >> axis) & 1u; }

// base with the named axes taken from value.
Vector3 mix(Vector3 base, Vector3 value, uint8_t axes) {
    for (int i = 0; i < 3; ++i)
        if (named(axes, i)) base[i] = value[i];
    return base;
}

Vector3 readPosition(const Transform& t, bool local) { return local ? t.localPosition() : t.position(); }

void writePosition(Transform& t, bool local, Vector3 p) {
    if (local) t.setLocalPosition(p);
    else t.setPosition(p);
}

Quaternion readRotation(const Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }

// The kept angles count only while the object still has the rotation this tween wrote; once
// something else turns it, they are read afresh from the quaternion.
Vector3 currentEuler(const TweenState& s, const Transform& t) {
    const Quaternion q = readRotation(t, s.local);
    return s.hasLast && q == s.lastRotation ? s.lastEuler : q.eulerAngles();
}

void writeEuler(TweenState& s, Transform& t, Vector3 euler) {
    const Quaternion q = Quaternion::euler(euler);
    if (s.local) t.setLocalRotation(q);
    else t.setRotation(q);
    s.lastEuler = euler;
    s.lastRotation = q;
    s.hasLast = true;
}

Vector3 read(const TweenState& s, const Transform& t) {
    switch (s.kind) {
        case TweenKind::Move: return readPosition(t, s.local);
        case TweenKind::Rotate: return currentEuler(s, t);
        default: return t.localScale();
    }
}

// Writes the named axes of v, leaving the others as they are now.
void write(TweenState& s, Transform& t, Vector3 v) {
    // With fewer than three axes named, the others are read again on each write, so a tween of x
    // leaves room for other code to drive y.
    const bool all = s.axes == kAllAxes;
    switch (s.kind) {
        case TweenKind::Move: writePosition(t, s.local, all ? v : mix(readPosition(t, s.local), v, s.axes)); break;
        case TweenKind::Rotate: writeEuler(s, t, all ? v : mix(currentEuler(s, t), v, s.axes)); break;
        default: t.setLocalScale(all ? v : mix(t.localScale(), v, s.axes)); break;
    }
}

// Per named axis, the end angle reached from `from` the short way round.
Vector3 shortWay(Vector3 from, Vector3 to, uint8_t axes) {
    // From 350 to 10 the delta is 20, so the end becomes 370 and the ease passes through 360
    // instead of running back through 340 degrees.
    for (int i = 0; i < 3; ++i)
        if (named(axes, i)) to[i] = from[i] + Mathf::deltaAngle(from[i], to[i]);
    return to;
}

void collectFadeTargets(TweenState& s, GameObject& object) {
    auto& fades = s.extra().fades;
    fades.clear();
    auto collect = [&](GameObject& g) {
        for (Component* c : g.getComponents<Component>())
            if (auto* a = dynamic_cast<AlphaTarget*>(c)) fades.push_back({c->id(), a, a->alpha()});
    };
    if (s.includeChildren) object.forEachInTree(collect, true);
    else collect(object);
    // The tween still runs its course with nothing to write, and its completion still fires.
    if (fades.empty()) Log::warn("fadeTo on '{}': nothing there can fade", object.path());
}

// A fade counts its largest change: targets at 0.2 and 1 fading to 0 give 1, so at speed 0.5 all
// of them take 2 seconds. For vectors, unnamed axes have equal start and end and add nothing.
float distance(const TweenState& s) {
    switch (s.kind) {
        case TweenKind::Fade: {
            float d = 0.f;
            if (s.extras)
                for (const FadeTarget& f : s.extras->fades) d = std::max(d, std::fabs(s.end.x - f.start));
            return d;
        }
        case TweenKind::Value: return std::fabs(s.end.x - s.start.x);
        default: return (s.end - s.start).magnitude();
    }
}

}  // namespace

void jumpToFrom(TweenState& s, GameObject& object) {
    Transform& t = object.transform();
    // Must come before the write, which overwrites the value to return to.
    s.origin = read(s, t);
    write(s, t, s.given);
}

void beginTween(TweenState& s, GameObject& object) {
    Transform& t = object.transform();
    switch (s.kind) {
        case TweenKind::Move:
        case TweenKind::Rotate:
        case TweenKind::Scale: {
            s.start = read(s, t);
            Vector3 target = s.given;
            if (s.method == TweenMethod::From) target = s.origin;
            else if (s.method == TweenMethod::By) target = s.start + s.given;
            s.end = mix(s.start, target, s.axes);
            // "By" turns are left out because the short way would reduce a turn of 360 degrees to
            // none.
            if (s.kind == TweenKind::Rotate && s.method != TweenMethod::By) s.end = shortWay(s.start, s.end, s.axes);
            break;
        }
        case TweenKind::Punch: s.start = s.end = t.localScale(); break;
        case TweenKind::Fade:
            collectFadeTargets(s, object);
            s.end.x = s.given.x;
            break;
        case TweenKind::Value:
            s.start.x = s.given.x;
            s.end.x = s.given.y;
            break;
    }
    // A punch starts and ends on the same scale, so its distance of 0 would end it at once.
    if (s.speed > 0.f && s.kind != TweenKind::Punch) s.duration = distance(s) / s.speed;
}

float applyTween(TweenState& s, GameObject& object, float t) {
    // Both ends bypass the ease, so rounding in it cannot leave the object slightly off its
    // target.
    auto at = [&](float a, float b) {
        if (t <= 0.f) return a;
        if (t >= 1.f) return s.returnsToStart ? a : b;
        return s.ease(a, b, t);
    };
    Transform& tr = object.transform();
    switch (s.kind) {
        case TweenKind::Move:
        case TweenKind::Rotate:
        case TweenKind::Scale: {
            Vector3 v;
            for (int i = 0; i < 3; ++i)
                if (named(s.axes, i)) v[i] = at(s.start[i], s.end[i]);
            write(s, tr, v);
            return 0.f;
        }
        case TweenKind::Punch: {
            Vector3 v;
            for (int i = 0; i < 3; ++i)
                if (named(s.axes, i)) v[i] = s.start[i] + Ease::punch(s.given[i], t);
            write(s, tr, v);
            return 0.f;
        }
        case TweenKind::Fade:
            // Each target eases from its own captured alpha to the shared end; one destroyed
            // midway is skipped while the rest go on.
            if (s.extras)
                for (const FadeTarget& f : s.extras->fades)
                    if (Object::resolve(f.component)) f.target->setAlpha(at(f.start, s.end.x));
            return 0.f;
        case TweenKind::Value: return at(s.start.x, s.end.x);
    }
    return 0.f;
}

}  // namespace vt
