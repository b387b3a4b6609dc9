#pragma once
// TweenArgs: what a tween animates and how, built by chaining:
//
//   Tween::moveTo(heli, tweenArgs().position(p).time(5).ease("easeOutExpo").local(true));
//   Tween::moveTo(cam, tweenArgs().x(53.6f).time(15).ease("linear").loop(LoopType::PingPong));
//   Tween::scaleFrom(btn, tweenArgs().scale({0, 0, 0}).time(0.4f).delay(2.5f).ease("spring"));
//
// Each setter has a reader of the same name without arguments. Unset values
// mean: time 1 s, no delay, ease "easeOutExpo", world space, no loop, scaled
// time, children included in fades, completion sent to the tweened object.

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

namespace vt {

enum class LoopType { None, Loop, PingPong };

class TweenArgs {
public:
    // The value a move, rotate (Euler degrees), scale or punch goes to, comes
    // from or moves by. Naming one of them animates all three axes.
    TweenArgs& position(Vector3 v) & { position_ = v; return *this; }
    TweenArgs position(Vector3 v) && { position_ = v; return std::move(*this); }
    TweenArgs& rotation(Vector3 eulerDegrees) & { rotation_ = eulerDegrees; return *this; }
    TweenArgs rotation(Vector3 eulerDegrees) && { rotation_ = eulerDegrees; return std::move(*this); }
    TweenArgs& scale(Vector3 v) & { scale_ = v; return *this; }
    TweenArgs scale(Vector3 v) && { scale_ = v; return std::move(*this); }
    // moveBy, rotateBy and punchScale take an amount.
    TweenArgs& amount(Vector3 v) & { amount_ = v; return *this; }
    TweenArgs amount(Vector3 v) && { amount_ = v; return std::move(*this); }
    // Single axes: only the axes a tween names are animated. An axis given
    // here wins over the same axis of the vector above.
    TweenArgs& x(float v) & { x_ = v; return *this; }
    TweenArgs x(float v) && { x_ = v; return std::move(*this); }
    TweenArgs& y(float v) & { y_ = v; return *this; }
    TweenArgs y(float v) && { y_ = v; return std::move(*this); }
    TweenArgs& z(float v) & { z_ = v; return *this; }
    TweenArgs z(float v) && { z_ = v; return std::move(*this); }

    // Seconds for one run; or a speed in units (degrees) per second, which
    // sets the time from the distance when the tween begins.
    TweenArgs& time(float seconds) & { time_ = seconds; return *this; }
    TweenArgs time(float seconds) && { time_ = seconds; return std::move(*this); }
    TweenArgs& speed(float unitsPerSecond) & { speed_ = unitsPerSecond; return *this; }
    TweenArgs speed(float unitsPerSecond) && { speed_ = unitsPerSecond; return std::move(*this); }
    TweenArgs& delay(float seconds) & { delay_ = seconds; return *this; }
    TweenArgs delay(float seconds) && { delay_ = seconds; return std::move(*this); }
    // An ease name (see Ease.h); an unknown one logs a warning and runs linear.
    TweenArgs& ease(std::string name) & { ease_ = std::move(name); return *this; }
    TweenArgs ease(std::string name) && { ease_ = std::move(name); return std::move(*this); }
    TweenArgs& ease(EaseType type) & { ease_ = std::string(Ease::name(type)); return *this; }
    TweenArgs ease(EaseType type) && { ease_ = std::string(Ease::name(type)); return std::move(*this); }
    // Moves and rotations: relative to the parent instead of the world.
    TweenArgs& local(bool on) & { local_ = on; return *this; }
    TweenArgs local(bool on) && { local_ = on; return std::move(*this); }
    TweenArgs& loop(LoopType type) & { loop_ = type; return *this; }
    TweenArgs loop(LoopType type) && { loop_ = type; return std::move(*this); }
    TweenArgs& ignoreTimeScale(bool on) & { ignoreTimeScale_ = on; return *this; }
    TweenArgs ignoreTimeScale(bool on) && { ignoreTimeScale_ = on; return std::move(*this); }
    // Fades: also fade what the object's children carry (default true).
    TweenArgs& includeChildren(bool on) & { includeChildren_ = on; return *this; }
    TweenArgs includeChildren(bool on) && { includeChildren_ = on; return std::move(*this); }

    // A registered operation run, when the tween ends (and at the end of every
    // run of a loop), on each component of the target that has it.
    TweenArgs& onComplete(std::string operation) & { onComplete_ = std::move(operation); return *this; }
    TweenArgs onComplete(std::string operation) && { onComplete_ = std::move(operation); return std::move(*this); }
    TweenArgs& onCompleteTarget(GameObject& target) & { onCompleteTarget_ = Ref<GameObject>(target); return *this; }
    TweenArgs onCompleteTarget(GameObject& target) && {
        onCompleteTarget_ = Ref<GameObject>(target);
        return std::move(*this);
    }
    // Arguments for the operation: a JSON array, or one value for a
    // one-argument operation.
    TweenArgs& onCompleteArgs(nlohmann::json args) & { onCompleteArgs_ = std::move(args); return *this; }
    TweenArgs onCompleteArgs(nlohmann::json args) && { onCompleteArgs_ = std::move(args); return std::move(*this); }

    const std::optional<Vector3>& position() const { return position_; }
    const std::optional<Vector3>& rotation() const { return rotation_; }
    const std::optional<Vector3>& scale() const { return scale_; }
    const std::optional<Vector3>& amount() const { return amount_; }
    const std::optional<float>& x() const { return x_; }
    const std::optional<float>& y() const { return y_; }
    const std::optional<float>& z() const { return z_; }
    float time() const { return time_; }
    const std::optional<float>& speed() const { return speed_; }
    float delay() const { return delay_; }
    const std::string& ease() const { return ease_; }
    bool local() const { return local_; }
    LoopType loop() const { return loop_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    bool includeChildren() const { return includeChildren_; }
    const std::string& onComplete() const { return onComplete_; }
    // Unset: the tweened object.
    const std::optional<Ref<GameObject>>& onCompleteTarget() const { return onCompleteTarget_; }
    const nlohmann::json& onCompleteArgs() const { return onCompleteArgs_; }

private:
    std::optional<Vector3> position_, rotation_, scale_, amount_;
    std::optional<float> x_, y_, z_;
    float time_ = 1.f;
    std::optional<float> speed_;
    float delay_ = 0.f;
    std::string ease_;
    bool local_ = false;
    LoopType loop_ = LoopType::None;
    bool ignoreTimeScale_ = false;
    bool includeChildren_ = true;
    std::string onComplete_;
    std::optional<Ref<GameObject>> onCompleteTarget_;
    nlohmann::json onCompleteArgs_;
};

// Starts a chain of settings: tweenArgs().time(2).ease("linear").
inline TweenArgs tweenArgs() { return {}; }

}  // namespace vt
