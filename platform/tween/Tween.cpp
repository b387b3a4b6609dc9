/*
 * Turns the public tween calls into TweenState records and hands them to the current engine's
 * TweenSystem. Moves, rotations, scales and punches pass through launch(), which merges the named
 * axes, while fadeTo() and valueTo() fill in their values directly. Both routes use makeState()
 * for timing, easing and the completion callback. Nothing here advances a tween.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenImpl.h"

namespace vt {

namespace {

// Looked up on each call, so no reference outlives a change of engine.
TweenSystem& tweens() { return Engine::current().system<TweenSystem>(); }

struct Named {
    Vector3 value;
    // Bit 0 is x, bit 1 is y and bit 2 is z.
    uint8_t axes = 0;
};

// A whole vector names all three axes; single axes add to it or override it.
Named namedValue(const TweenArgs& a, const std::optional<Vector3>& whole) {
    Named n;
    if (whole) {
        n.value = *whole;
        n.axes = kAllAxes;
    }
    const std::optional<float>* single[3] = {&a.x(), &a.y(), &a.z()};
    for (int i = 0; i < 3; ++i)
        if (*single[i]) {
            n.value[i] = **single[i];
            n.axes |= static_cast<uint8_t>(1u << i);
        }
    return n;
}

// An operation's arguments as the registry takes them: a JSON array.
nlohmann::json asArguments(const nlohmann::json& args) {
    // No arguments become an empty list, an array is taken as the list itself, and a single value
    // such as 7 becomes [7].
    if (args.is_null()) return nlohmann::json::array();
    if (args.is_array()) return args;
    return nlohmann::json::array({args});
}

TweenState makeState(GameObject& object, TweenKind kind, TweenMethod method, const TweenArgs& a) {
    TweenState s;
    // The state keeps the object's id, not a pointer to it.
    s.object = object.id();
    s.objectKey = tweenKey(object.id());
    s.kind = kind;
    s.method = method;
    s.loop = a.loop();
    s.local = a.local();
    s.ignoreTimeScale = a.ignoreTimeScale();
    s.includeChildren = a.includeChildren();
    const EaseType ease = tweens().resolveEase(a.ease());
    s.ease = Ease::function(ease);
    s.returnsToStart = Ease::returnsToStart(ease);
    s.bornFrame = Time::frameCount();
    // Negative delays and times count as 0.
    s.delayLeft = std::max(0.f, a.delay());
    s.duration = std::max(0.f, a.time());
    if (a.speed()) {
        // A speed of 0 or less leaves the state's speed untouched, so the duration set above
        // applies.
        if (*a.speed() > 0.f) s.speed = *a.speed();
        else Log::warn("tween on '{}': speed {} is not above 0; using the time instead", object.path(), *a.speed());
    }
    // The extras are requested only for a named callback, which goes to the tweened object unless
    // another target is given.
    if (!a.onComplete().empty()) {
        TweenExtras& x = s.extra();
        x.onComplete = a.onComplete();
        x.completeTarget = a.onCompleteTarget() ? a.onCompleteTarget()->id() : object.id();
        x.completeArgs = asArguments(a.onCompleteArgs());
    }
    return s;
}

void launch(const char* what, GameObject& object, TweenKind kind, TweenMethod method, const TweenArgs& a,
            const std::optional<Vector3>& whole) {
    const Named n = namedValue(a, whole);
    if (n.axes == 0) {
        Log::warn("{} on '{}' names no value and no axis; nothing to tween", what, object.path());
        return;
    }
    TweenState s = makeState(object, kind, method, a);
    s.given = n.value;
    s.axes = n.axes;
    // Must follow the value and axes, which are part of the state passed in, and precede the add,
    // which moves the state away.
    if (method == TweenMethod::From) jumpToFrom(s, object);
    tweens().add(std::move(s));
}

// When both are empty the result is empty too, and only single axes can still supply a value.
const std::optional<Vector3>& either(const std::optional<Vector3>& first, const std::optional<Vector3>& second) {
    return first ? first : second;
}

}  // namespace

void Tween::moveTo(GameObject& o, const TweenArgs& a) {
    launch("moveTo", o, TweenKind::Move, TweenMethod::To, a, a.position());
}
void Tween::moveFrom(GameObject& o, const TweenArgs& a) {
    launch("moveFrom", o, TweenKind::Move, TweenMethod::From, a, a.position());
}
void Tween::moveBy(GameObject& o, const TweenArgs& a) {
    launch("moveBy", o, TweenKind::Move, TweenMethod::By, a, either(a.amount(), a.position()));
}

void Tween::rotateTo(GameObject& o, const TweenArgs& a) {
    launch("rotateTo", o, TweenKind::Rotate, TweenMethod::To, a, a.rotation());
}
void Tween::rotateFrom(GameObject& o, const TweenArgs& a) {
    launch("rotateFrom", o, TweenKind::Rotate, TweenMethod::From, a, a.rotation());
}
void Tween::rotateBy(GameObject& o, const TweenArgs& a) {
    launch("rotateBy", o, TweenKind::Rotate, TweenMethod::By, a, either(a.amount(), a.rotation()));
}

void Tween::scaleTo(GameObject& o, const TweenArgs& a) {
    launch("scaleTo", o, TweenKind::Scale, TweenMethod::To, a, a.scale());
}
void Tween::scaleFrom(GameObject& o, const TweenArgs& a) {
    launch("scaleFrom", o, TweenKind::Scale, TweenMethod::From, a, a.scale());
}

// The amount is always set here, so launch() finds all three axes named.
void Tween::punchScale(GameObject& o, Vector3 amount, float time) {
    punchScale(o, tweenArgs().amount(amount).time(time));
}
void Tween::punchScale(GameObject& o, const TweenArgs& a) {
    launch("punchScale", o, TweenKind::Punch, TweenMethod::By, a, either(a.amount(), a.scale()));
}

void Tween::fadeTo(GameObject& o, float alpha, const TweenArgs& a) {
    TweenState s = makeState(o, TweenKind::Fade, TweenMethod::To, a);
    // Alpha is a required parameter and travels in x, so the check for named axes is not needed.
    s.given.x = alpha;
    s.axes = kAllAxes;
    tweens().add(std::move(s));
}

void Tween::valueTo(GameObject& owner, float from, float to, const TweenArgs& a, std::function<void(float)> onUpdate) {
    TweenState s = makeState(owner, TweenKind::Value, TweenMethod::To, a);
    // Unlike the other tweens, both ends are known now: x carries the start and y the end, though
    // only the x axis is marked.
    s.given = {from, to, 0.f};
    s.axes = kAxisX;
    s.extra().onUpdate = std::move(onUpdate);
    tweens().add(std::move(s));
}

void Tween::stop(GameObject& o) { tweens().stop(o); }

int Tween::count(const GameObject& o) { return tweens().count(o); }

}  // namespace vt
