// Easing curves: ends, known values of the closed forms, and the symmetries between the families.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace eng {
namespace {

// Checks the easing curves against properties that need no recorded data: exact ends, clamping,
// values worked out from closed forms, and symmetry between the In, Out and InOut variants.
// EvaluateEase is held to exactly 0 and 1 at the ends, while the raw functions from
// GetEaseFunction only have to come close. Names must survive a round trip through EaseName and
// ParseEase; an unknown name yields Linear, and a NaN progress evaluates to 0.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndParsesByName) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = Ease(i);
        EXPECT_EQ(EvaluateEase(e, 0), 0.0f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1), 1.0f) << EaseName(e);
        EXPECT_NEAR(GetEaseFunction(e)(0), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(GetEaseFunction(e)(1), 1.0f, 1e-6f) << EaseName(e);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 7.0f), 1.0f) << EaseName(e);
        Ease parsed;
        EXPECT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease parsed;
    EXPECT_FALSE(ParseEase("OutWobble", parsed));
    EXPECT_EQ(parsed, Ease::Linear);
    EXPECT_EQ(EvaluateEase(Ease::OutQuad, std::nanf("")), 0.0f);
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease e;
        float t, want;
    };
    // Expected values are written out from the formulas. InOutQuad at 0.25 is (2 * 0.25)^2 / 2 =
    // 0.125, and InOutExpo at 0.25 is 2^-5 / 2 = 0.015625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InOutQuart, 0.75f, 1 - 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 1 - 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 1 - 0.03125f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // dips below zero
        {Ease::OutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, std::pow(2.0f, -5.0f) * std::sin((5 - 0.75f) * 2 * kPi / 3) + 1},
        {Ease::InElastic, 0.5f, -std::pow(2.0f, -5.0f) * std::sin((5 - 10.75f) * 2 * kPi / 3)},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.e, c.t), c.want, 1e-5f) << EaseName(c.e);
    // Overshoot of the back curves.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.5f), 0.0f);
    // The third argument is the overshoot. With 0 the back curve loses its extra term and becomes
    // the cubic one, 1 - 0.5^3 = 0.875.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f), EvaluateEase(Ease::OutCubic, 0.5f), 1e-6f);
}

TEST(Ease, OutIsTheMirrorOfInAndInOutIsPointSymmetric) {
    // The order In, Out, InOut matters, because the loop below picks the curves by index.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    // Samples run from about 0.05 to 0.95, which avoids the ends and the middle. Example:
    // OutQuad(0.25) = 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375.
    for (auto& f : families)
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(EvaluateEase(f[1], t), 1 - EvaluateEase(f[0], 1 - t), 2e-5f) << EaseName(f[1]) << " " << t;
            EXPECT_NEAR(EvaluateEase(f[2], t) + EvaluateEase(f[2], 1 - t), 1.0f, 2e-5f) << EaseName(f[2]) << " " << t;
        }
}

// The InOut curves switch formula at 0.5, so values just before and just after it must nearly
// agree. The other curves go through the same loop.
TEST(Ease, InOutCurvesAreContinuousAtTheMiddle) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = Ease(i);
        EXPECT_NEAR(EvaluateEase(e, 0.5f - 1e-6f), EvaluateEase(e, 0.5f + 1e-6f), 0.01f) << EaseName(e);
    }
}

}  // namespace
}  // namespace eng
