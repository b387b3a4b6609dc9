/*
 * Holds the easing curves and the table that ties each one to its EaseType and its name. Curves
 * share one signature, so a tween can keep a plain function pointer from Ease::function() and call
 * it each step. byName() searches the table, while name() and function() index it directly by the
 * enum value. evaluate() clamps progress before calling a curve; callers of the bare pointer must
 * keep t within 0..1 themselves.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>

#include "platform/math/Mathf.h"

namespace vt {

namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;        // the classic 10% overshoot of the back curves
// In units of t, so a run holds about 3.3 swings.
constexpr float kElasticPeriod = 0.3f;

// The curves below are the usual Penner forms, written with c = end - start.

float linear(float s, float e, float t) { return s + (e - s) * t; }

// A sine of rising frequency fades out through the power of 1 - t. At t = 0 the factor v is 0, and
// at t = 1 the fading term is gone, leaving v = 1.
float spring(float s, float e, float t) {
    const float v = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f) + t) * (1.f + 1.2f * (1.f - t));
    return s + (e - s) * v;
}

float inQuad(float s, float e, float t) { return (e - s) * t * t + s; }
float outQuad(float s, float e, float t) { return -(e - s) * t * (t - 2.f) + s; }
float inOutQuad(float s, float e, float t) {
    const float c = e - s;
    t *= 2.f;
    if (t < 1.f) return c * 0.5f * t * t + s;
    t -= 1.f;
    return -c * 0.5f * (t * (t - 2.f) - 1.f) + s;
}

float inCubic(float s, float e, float t) { return (e - s) * t * t * t + s; }
float outCubic(float s, float e, float t) {
    t -= 1.f;
    return (e - s) * (t * t * t + 1.f) + s;
}
float inOutCubic(float s, float e, float t) {
    const float c = e - s;
    t *= 2.f;
    if (t < 1.f) return c * 0.5f * t * t * t + s;
    // Shifting by 2 puts the second half in -1..0, so the cube rises from -1 to 0 and the result
    // from half the change to all of it.
    t -= 2.f;
    return c * 0.5f * (t * t * t + 2.f) + s;
}

float inQuart(float s, float e, float t) { return (e - s) * t * t * t * t + s; }
float outQuart(float s, float e, float t) {
    t -= 1.f;
    // An even power loses the sign of the shifted t, hence the negated form, unlike the cubic and
    // quintic: t = 0.5 gives -(0.0625 - 1) = 0.9375 of the change.
    return -(e - s) * (t * t * t * t - 1.f) + s;
}
float inOutQuart(float s, float e, float t) {
    const float c = e - s;
    t *= 2.f;
    if (t < 1.f) return c * 0.5f * t * t * t * t + s;
    t -= 2.f;
    return -c * 0.5f * (t * t * t * t - 2.f) + s;
}

float inQuint(float s, float e, float t) { return (e - s) * t * t * t * t * t + s; }
float outQuint(float s, float e, float t) {
    t -= 1.f;
    return (e - s) * (t * t * t * t * t + 1.f) + s;
}
float inOutQuint(float s, float e, float t) {
    const float c = e - s;
    t *= 2.f;
    if (t < 1.f) return c * 0.5f * t * t * t * t * t + s;
    t -= 2.f;
    return c * 0.5f * (t * t * t * t * t + 2.f) + s;
}

float inSine(float s, float e, float t) { return -(e - s) * std::cos(t * kPi * 0.5f) + (e - s) + s; }
float outSine(float s, float e, float t) { return (e - s) * std::sin(t * kPi * 0.5f) + s; }
float inOutSine(float s, float e, float t) { return -(e - s) * 0.5f * (std::cos(kPi * t) - 1.f) + s; }

// The power of two never reaches 0: at t = 0 the value is already 1/1024 of the change past s, and
// outExpo stops the same distance short of e.
float inExpo(float s, float e, float t) { return (e - s) * std::exp2(10.f * (t - 1.f)) + s; }
float outExpo(float s, float e, float t) { return (e - s) * (-std::exp2(-10.f * t) + 1.f) + s; }
float inOutExpo(float s, float e, float t) {
    const float c = e - s;
    t *= 2.f;
    if (t < 1.f) return c * 0.5f * std::exp2(10.f * (t - 1.f)) + s;
    t -= 1.f;
    return c * 0.5f * (-std::exp2(-10.f * t) + 2.f) + s;
}

// Beyond t = 1 the root's argument turns negative and the result is NaN.
float inCirc(float s, float e, float t) { return -(e - s) * (std::sqrt(1.f - t * t) - 1.f) + s; }
float outCirc(float s, float e, float t) {
    t -= 1.f;
    return (e - s) * std::sqrt(1.f - t * t) + s;
}
float inOutCirc(float s, float e, float t) {
    const float c = e - s;
    t *= 2.f;
    if (t < 1.f) return -c * 0.5f * (std::sqrt(1.f - t * t) - 1.f) + s;
    t -= 2.f;
    return c * 0.5f * (std::sqrt(1.f - t * t) + 1.f) + s;
}

// Four parabolas of equal steepness. Since 7.5625 is 2.75 squared, the first reaches the full
// change at t = 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 of it and return to it
// where they meet.
float outBounce(float s, float e, float t) {
    const float c = e - s;
    if (t < 1.f / 2.75f) return c * (7.5625f * t * t) + s;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + s;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + s;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + s;
}
// outBounce run backwards and upside down, worked out from 0 and then shifted by s.
float inBounce(float s, float e, float t) {
    const float c = e - s;
    return c - outBounce(0.f, c, 1.f - t) + s;
}
float inOutBounce(float s, float e, float t) {
    const float c = e - s;
    if (t < 0.5f) return inBounce(0.f, c, t * 2.f) * 0.5f + s;
    return outBounce(0.f, c, t * 2.f - 1.f) * 0.5f + c * 0.5f + s;
}

// Negative until t passes kBack / (kBack + 1), about 0.63, so the value first moves away from the
// end.
float inBack(float s, float e, float t) { return (e - s) * t * t * ((kBack + 1.f) * t - kBack) + s; }
float outBack(float s, float e, float t) {
    t -= 1.f;
    return (e - s) * (t * t * ((kBack + 1.f) * t + kBack) + 1.f) + s;
}
float inOutBack(float s, float e, float t) {
    const float c = e - s;
    // The larger factor makes each half overshoot by about 20% of its own height, which is again
    // about 10% of the whole change.
    const float k = kBack * 1.525f;
    t *= 2.f;
    if (t < 1.f) return c * 0.5f * (t * t * ((k + 1.f) * t - k)) + s;
    t -= 2.f;
    return c * 0.5f * (t * t * ((k + 1.f) * t + k) + 2.f) + s;
}

// Elastic curves: amplitude = the change itself, so the phase shift is a
// quarter period.
float inElastic(float s, float e, float t) {
    // The ends are returned outright because the decaying sine is not 0 at t = 0.
    if (t <= 0.f) return s;
    if (t >= 1.f) return e;
    const float c = e - s;
    const float p = kElasticPeriod;
    t -= 1.f;
    return -(c * std::exp2(10.f * t) * std::sin((t - p / 4.f) * (2.f * kPi) / p)) + s;
}
float outElastic(float s, float e, float t) {
    if (t <= 0.f) return s;
    if (t >= 1.f) return e;
    const float c = e - s;
    const float p = kElasticPeriod;
    return c * std::exp2(-10.f * t) * std::sin((t - p / 4.f) * (2.f * kPi) / p) + e;
}
float inOutElastic(float s, float e, float t) {
    if (t <= 0.f) return s;
    if (t >= 1.f) return e;
    const float c = e - s;
    // The longer period suits t running over -1..1 below. At the midpoint t is 0, the sine is -1,
    // and the result is e minus half the change.
    const float p = kElasticPeriod * 1.5f;
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * (c * std::exp2(10.f * t) * std::sin((t - p / 4.f) * (2.f * kPi) / p)) + s;
    return c * std::exp2(-10.f * t) * std::sin((t - p / 4.f) * (2.f * kPi) / p) * 0.5f + e;
}

// Gives the punch swing the common curve signature; with both ends at 0 it starts and finishes on
// s.
float punchCurve(float s, float e, float t) { return s + Ease::punch(e - s, t); }

struct Entry {
    std::string_view name;
    EaseFunction fn;
};

// In EaseType order.
constexpr std::array<Entry, 33> kEases{{
    {"linear", linear},
    {"spring", spring},
    {"easeInQuad", inQuad}, {"easeOutQuad", outQuad}, {"easeInOutQuad", inOutQuad},
    {"easeInCubic", inCubic}, {"easeOutCubic", outCubic}, {"easeInOutCubic", inOutCubic},
    {"easeInQuart", inQuart}, {"easeOutQuart", outQuart}, {"easeInOutQuart", inOutQuart},
    {"easeInQuint", inQuint}, {"easeOutQuint", outQuint}, {"easeInOutQuint", inOutQuint},
    {"easeInSine", inSine}, {"easeOutSine", outSine}, {"easeInOutSine", inOutSine},
    {"easeInExpo", inExpo}, {"easeOutExpo", outExpo}, {"easeInOutExpo", inOutExpo},
    {"easeInCirc", inCirc}, {"easeOutCirc", outCirc}, {"easeInOutCirc", inOutCirc},
    {"easeInBounce", inBounce}, {"easeOutBounce", outBounce}, {"easeInOutBounce", inOutBounce},
    {"easeInBack", inBack}, {"easeOutBack", outBack}, {"easeInOutBack", inOutBack},
    {"easeInElastic", inElastic}, {"easeOutElastic", outElastic}, {"easeInOutElastic", inOutElastic},
    {"punch", punchCurve},
}};
// Catches a missing or extra entry, but not two entries in the wrong order.
static_assert(static_cast<size_t>(EaseType::Punch) + 1 == kEases.size());

// The casts matter: tolower is undefined for negative char values other than EOF.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<EaseType> Ease::byName(std::string_view name) {
    // The position found is the enum value, which is why table order must match.
    for (size_t i = 0; i < kEases.size(); ++i)
        if (sameIgnoringCase(kEases[i].name, name)) return static_cast<EaseType>(i);
    return std::nullopt;
}

std::string_view Ease::name(EaseType type) { return kEases[static_cast<size_t>(type)].name; }

EaseFunction Ease::function(EaseType type) { return kEases[static_cast<size_t>(type)].fn; }

float Ease::evaluate(EaseType type, float start, float end, float t) {
    return function(type)(start, end, Mathf::clamp01(t));
}

float Ease::punch(float amplitude, float t) {
    if (t <= 0.f || t >= 1.f) return 0.f;
    // A quarter period in, at t = 0.075, the sine is 1 and the decay 2^-0.75, giving about 0.59 of
    // the amplitude.
    return amplitude * std::exp2(-10.f * t) * std::sin(t * (2.f * kPi) / kElasticPeriod);
}

}  // namespace vt
