// Eases: each curve at sample points against its closed form, the ends,
// and lookup by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

namespace vt::test {
namespace {

// Checks the ease curves through a table in which each row names a curve and holds the values it
// must give on the way from 2 to 6. The first three tests walk this table, turning each name into
// a type before they evaluate it or ask for its name, so a new row gets the sample, end point and
// lookup checks together. The last two tests scan single curves in steps of a hundredth, because
// overshoot and wobble show in the whole run and not at three points.
struct Sample {
    const char* name;
    // Linear shows the scale: 2 + 4 * 0.2 = 2.8. Values may leave the range 2 to 6, as easeInBack
    // does with 1.8142.
    std::array<float, 3> expected;  // from 2 to 6 at t = 0.2, 0.5, 0.7
};

// Worked out independently from the closed forms, e.g. easeOutExpo =
// c * (1 - 2^(-10 t)) + start, easeOutBack with s = 1.70158, elastic with
// period 0.3 (0.45 for in-out), spring = (sin(pi t (0.2 + 2.5 t^3)) (1 - t)^2.2 + t) (1 + 1.2 (1 - t)).
constexpr Sample kSamples[] = {
    {"linear", {2.8f, 4.f, 4.8f}},
    {"spring", {4.2292f, 6.20406f, 6.08832f}},
    {"easeInQuad", {2.16f, 3.f, 3.96f}},
    {"easeOutQuad", {3.44f, 5.f, 5.64f}},
    {"easeInOutQuad", {2.32f, 4.f, 5.28f}},
    {"easeInCubic", {2.032f, 2.5f, 3.372f}},
    {"easeOutCubic", {3.952f, 5.5f, 5.892f}},
    {"easeInOutCubic", {2.128f, 4.f, 5.568f}},
    {"easeInQuart", {2.0064f, 2.25f, 2.9604f}},
    {"easeOutQuart", {4.3616f, 5.75f, 5.9676f}},
    {"easeInOutQuart", {2.0512f, 4.f, 5.7408f}},
    {"easeInQuint", {2.00128f, 2.125f, 2.67228f}},
    {"easeOutQuint", {4.68928f, 5.875f, 5.99028f}},
    {"easeInOutQuint", {2.02048f, 4.f, 5.84448f}},
    {"easeInSine", {2.19577f, 3.17157f, 4.18404f}},
    {"easeOutSine", {3.23607f, 4.82843f, 5.56403f}},
    {"easeInOutSine", {2.38197f, 4.f, 5.17557f}},
    {"easeInExpo", {2.01562f, 2.125f, 2.5f}},
    {"easeOutExpo", {5.f, 5.875f, 5.96875f}},
    {"easeInOutExpo", {2.03125f, 4.f, 5.875f}},
    {"easeInCirc", {2.08082f, 2.5359f, 3.14343f}},
    {"easeOutCirc", {4.4f, 5.4641f, 5.81576f}},
    {"easeInOutCirc", {2.16697f, 4.f, 5.6f}},
    {"easeInBounce", {2.24f, 2.9375f, 3.2775f}},
    {"easeOutBounce", {3.21f, 5.0625f, 5.7225f}},
    {"easeInOutBounce", {2.455f, 4.f, 5.82f}},
    {"easeInBack", {1.8142f, 1.64921f, 2.37147f}},
    {"easeOutBack", {4.82321f, 6.35079f, 6.3208f}},
    {"easeInOutBack", {1.62978f, 4.f, 6.31533f}},
    {"easeInElastic", {1.99219f, 1.9375f, 2.5f}},
    {"easeOutElastic", {6.5f, 6.0625f, 6.01562f}},
    {"easeInOutElastic", {1.98438f, 4.f, 5.90424f}},
    {"punch", {1.13397f, 1.89175f, 2.02706f}},
};

TEST(EaseTest, EveryCurveMatchesItsClosedFormAtSamplePoints) {
    // Must keep the order of Sample::expected, since one index reads both.
    constexpr float kTimes[] = {0.2f, 0.5f, 0.7f};
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        const auto type = Ease::byName(s.name);
        // A fatal check, because the loop below dereferences the result; an unknown name ends the
        // whole test here.
        ASSERT_TRUE(type);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(Ease::evaluate(*type, 2.f, 6.f, kTimes[i]), s.expected[i], 2e-4f) << "t = " << kTimes[i];
    }
}

TEST(EaseTest, CurvesStartAtStartAndEndAtEndExceptPunchWhichComesBack) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        const EaseType type = *Ease::byName(s.name);
        // Expo curves miss both ends by a thousandth of the change; tweens land exactly anyway.
        EXPECT_NEAR(Ease::evaluate(type, -3.f, 7.f, 0.f), -3.f, 0.011f);
        // Punch is back at -3 when t = 1. For the expo curves the change of 10 leaves a miss of 10
        // / 1024, about 0.0098, which the tolerance of 0.011 just admits.
        const float end = Ease::returnsToStart(type) ? -3.f : 7.f;
        EXPECT_NEAR(Ease::evaluate(type, -3.f, 7.f, 1.f), end, 0.011f);
        // Progress outside 0..1 is clamped.
        EXPECT_EQ(Ease::evaluate(type, -3.f, 7.f, 1.5f), Ease::evaluate(type, -3.f, 7.f, 1.f));
    }
}

TEST(EaseTest, NamesLookUpWithoutRegardToCaseAndRoundTrip) {
    for (const Sample& s : kSamples) {
        const EaseType type = *Ease::byName(s.name);
        EXPECT_EQ(Ease::name(type), s.name);
    }
    EXPECT_EQ(Ease::byName("EASEOUTEXPO"), EaseType::EaseOutExpo);
    EXPECT_EQ(Ease::byName("easeoutelastic"), EaseType::EaseOutElastic);
    // Only letter case is forgiven: a name cut short or followed by a space finds nothing.
    for (const char* unknown : {"", "easeOut", "easeOutExpo ", "bounce"}) EXPECT_FALSE(Ease::byName(unknown)) << unknown;
    EXPECT_EQ(Ease::kDefault, EaseType::EaseOutExpo);
}

TEST(EaseTest, OvershootingCurvesPassTheEndAndSettle) {
    struct Case {
        EaseType type;
        float peakAbove;  // how far past the end the curve gets at least
    };
    for (const Case c : {Case{EaseType::Spring, 0.08f}, Case{EaseType::EaseOutBack, 0.09f},
                         Case{EaseType::EaseOutElastic, 0.35f}}) {
        SCOPED_TRACE(std::string(Ease::name(c.type)));
        float peak = 0.f;
        // The change is 1, so whatever lies above 1 is overshoot as a fraction of the change.
        // Sampling can miss the true peak but never exceed it, so a pass is reliable.
        for (int i = 0; i <= 100; ++i) peak = std::max(peak, Ease::evaluate(c.type, 0.f, 1.f, i / 100.f));
        EXPECT_GT(peak, 1.f + c.peakAbove);
        EXPECT_NEAR(Ease::evaluate(c.type, 0.f, 1.f, 0.99f), 1.f, 0.05f);
    }
}

TEST(EaseTest, PunchSwingsBothWaysAndDiesOut) {
    float high = 0.f, low = 0.f;
    // Leaves out both ends, which are checked for exact zeros below. High and low begin at 0, so
    // each bound is met only if the curve really swings to that side.
    for (int i = 1; i < 100; ++i) {
        const float v = Ease::punch(1.f, i / 100.f);
        high = std::max(high, v);
        low = std::min(low, v);
    }
    EXPECT_GT(high, 0.4f);
    EXPECT_LT(low, -0.1f);
    EXPECT_EQ(Ease::punch(1.f, 0.f), 0.f);
    EXPECT_EQ(Ease::punch(1.f, 1.f), 0.f);
    EXPECT_LT(std::abs(Ease::punch(1.f, 0.9f)), 0.002f);
}

}  // namespace
}  // namespace vt::test
