/*
 * Maps a progress t from 0 to 1 onto an eased value. The formulas sit in the easing namespace, and
 * the kEases table ties each to its name at the index of its Ease value. GetEaseFunction and
 * EaseName read the table by index, ParseEase searches it by name. EvaluateEase adds the clamping
 * of t, which the lookup and most of the formulas leave to the caller.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <cstring>

#include "platform/core/Math.h"

namespace eng {
namespace easing {

namespace {
float Pow(float x, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}
float In(float t, int n) { return Pow(t, n); }
// The In curve turned by half a turn: Out(t) = 1 - In(1 - t).
float Out(float t, int n) { return 1 - Pow(1 - t, n); }
float InOut(float t, int n) { return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }
}  // namespace

float Linear(float t) { return t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
float InQuad(float t) { return In(t, 2); }
float OutQuad(float t) { return Out(t, 2); }
float InOutQuad(float t) { return InOut(t, 2); }
float InCubic(float t) { return In(t, 3); }
float OutCubic(float t) { return Out(t, 3); }
float InOutCubic(float t) { return InOut(t, 3); }
float InQuart(float t) { return In(t, 4); }
float OutQuart(float t) { return Out(t, 4); }
float InOutQuart(float t) { return InOut(t, 4); }
float InQuint(float t) { return In(t, 5); }
float OutQuint(float t) { return Out(t, 5); }
float InOutQuint(float t) { return InOut(t, 5); }

// The power is 2^-10 at t = 0, about 0.001, so the start is pinned to a true 0. OutExpo pins its
// end for the same reason.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

// fmax keeps the root's argument from going below 0 when t leaves the range: t = 1.1 gives 1 -
// 1.21 = -0.21, which would yield NaN.
float InCirc(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
float OutCirc(float t) { return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1))); }
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2
                    : (std::sqrt(std::fmax(0.0f, 1 - (-2 * t + 2) * (-2 * t + 2))) + 1) / 2;
}

// Dips below 0 before it rises: with s = 1.7, t = 0.5 gives 0.3375 - 0.425 = -0.0875. An s of 0
// leaves a plain cubic, and t = 1 gives 1 for whatever s.
float InBack(float t, float s) { return (s + 1) * t * t * t - s * t * t; }
float OutBack(float t, float s) {
    float u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}
// Both halves give 0.5 at t = 0.5 whatever the overshoot, so a change of s cannot open a gap in
// the middle.
float InOutBack(float t, float s) {
    float s2 = s * 1.525f;
    return t < 0.5f ? (4 * t * t * ((s2 + 1) * 2 * t - s2)) / 2
                    : ((2 * t - 2) * (2 * t - 2) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
}

float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Makes one swing of the sine last 0.3 of the range, as t is multiplied by 10 below; c5 with
    // its factor of 20 gives 0.225.
    const float c4 = 2 * kPi / 3;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float c4 = 2 * kPi / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float c5 = 2 * kPi / 4.5f;
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                    : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
}

float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }

}  // namespace easing

namespace {
// The table calls its functions with t alone, and a default argument is not part of a function's
// type, so the Back eases need these one-argument wrappers.
float InBackStd(float t) { return easing::InBack(t); }
float OutBackStd(float t) { return easing::OutBack(t); }
float InOutBackStd(float t) { return easing::InOutBack(t); }

struct Entry {
    const char* name;
    EaseFunction fn;
};
// Rows must stay in the order of the Ease values, because they are found by int(e). A missing row
// would leave a null name, which ParseEase would pass to strcmp.
const Entry kEases[kEaseCount] = {
    {"Linear", easing::Linear},
    {"InSine", easing::InSine},
    {"OutSine", easing::OutSine},
    {"InOutSine", easing::InOutSine},
    {"InQuad", easing::InQuad},
    {"OutQuad", easing::OutQuad},
    {"InOutQuad", easing::InOutQuad},
    {"InCubic", easing::InCubic},
    {"OutCubic", easing::OutCubic},
    {"InOutCubic", easing::InOutCubic},
    {"InQuart", easing::InQuart},
    {"OutQuart", easing::OutQuart},
    {"InOutQuart", easing::InOutQuart},
    {"InQuint", easing::InQuint},
    {"OutQuint", easing::OutQuint},
    {"InOutQuint", easing::InOutQuint},
    {"InExpo", easing::InExpo},
    {"OutExpo", easing::OutExpo},
    {"InOutExpo", easing::InOutExpo},
    {"InCirc", easing::InCirc},
    {"OutCirc", easing::OutCirc},
    {"InOutCirc", easing::InOutCirc},
    {"InBack", InBackStd},
    {"OutBack", OutBackStd},
    {"InOutBack", InOutBackStd},
    {"InElastic", easing::InElastic},
    {"OutElastic", easing::OutElastic},
    {"InOutElastic", easing::InOutElastic},
    {"InBounce", easing::InBounce},
    {"OutBounce", easing::OutBounce},
    {"InOutBounce", easing::InOutBounce},
};
}  // namespace

// A value outside the table falls back to Linear. The returned function does not clamp t in
// general.
EaseFunction GetEaseFunction(Ease e) {
    int i = int(e);
    return i >= 0 && i < kEaseCount ? kEases[i].fn : easing::Linear;
}

// The ends are returned directly, so they are exact for each ease. The overshoot matters to the
// three Back eases alone; the table's wrappers would ignore it.
float EvaluateEase(Ease e, float t, float overshoot) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (e) {
        case Ease::InBack: return easing::InBack(t, overshoot);
        case Ease::OutBack: return easing::OutBack(t, overshoot);
        case Ease::InOutBack: return easing::InOutBack(t, overshoot);
        default: return GetEaseFunction(e)(t);
    }
}

bool ParseEase(const char* name, Ease& out) {
    // Set first, so out holds a usable value on failure as well. The match is exact, including
    // case.
    out = Ease::Linear;
    if (!name) return false;
    for (int i = 0; i < kEaseCount; ++i)
        if (std::strcmp(kEases[i].name, name) == 0) {
            out = Ease(i);
            return true;
        }
    return false;
}

// Returns a string literal that the caller must not free; an unknown value reads as Linear, in
// line with GetEaseFunction.
const char* EaseName(Ease e) {
    int i = int(e);
    return i >= 0 && i < kEaseCount ? kEases[i].name : "Linear";
}

}  // namespace eng
