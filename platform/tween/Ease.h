#pragma once
// Ease: the named easing curves tweens use. Each maps a progress t in 0..1
// to a value between start and end; most land exactly on end at t = 1, the
// overshooting ones (back, elastic, spring) pass beyond it on the way, and
// "punch" swings towards end and comes back to start.
//
//   float v = Ease::evaluate(EaseType::EaseOutExpo, 0.f, 10.f, 0.5f);
//   auto type = Ease::byName("easeOutElastic");   // nullopt if unknown

#include <optional>
#include <string_view>

namespace vt {

enum class EaseType {
    Linear,
    Spring,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
    Punch,
};

// A curve: the value between start and end at progress t (0..1).
using EaseFunction = float (*)(float start, float end, float t);

struct Ease {
    // What a tween uses when it names no ease.
    static constexpr EaseType kDefault = EaseType::EaseOutExpo;

    // "easeOutExpo", "spring", ... Case does not matter.
    static std::optional<EaseType> byName(std::string_view name);
    static std::string_view name(EaseType type);
    static EaseFunction function(EaseType type);
    // t is clamped to 0..1.
    static float evaluate(EaseType type, float start, float end, float t);
    // Whether the curve ends on start rather than end ("punch").
    static bool returnsToStart(EaseType type) { return type == EaseType::Punch; }

    // The decaying swing behind "punch" and punch-scale: 0 at both ends,
    // first peak near amplitude early on.
    static float punch(float amplitude, float t);
};

}  // namespace vt
