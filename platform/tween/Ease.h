#pragma once
// Easing curves: pure functions from progress in [0, 1] to eased progress, 0 -> 0 and 1 -> 1.
// Back curves overshoot (by 1.70158 unless told), elastic curves swing past both ends.
#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
constexpr int kEaseCount = int(Ease::InOutBounce) + 1;

using EaseFunction = float (*)(float);

namespace easing {
constexpr float kBackOvershoot = 1.70158f;

float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t, float overshoot = kBackOvershoot);
float OutBack(float t, float overshoot = kBackOvershoot);
float InOutBack(float t, float overshoot = kBackOvershoot);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);
}  // namespace easing

// The curve of an ease (back curves with the standard overshoot).
EaseFunction GetEaseFunction(Ease e);
// Eased progress; t is clamped to [0, 1]. `overshoot` only affects the back curves.
float EvaluateEase(Ease e, float t, float overshoot = easing::kBackOvershoot);
// "OutBack" -> Ease::OutBack; false (and Linear) for an unknown name.
bool ParseEase(const char* name, Ease& out);
const char* EaseName(Ease e);

}  // namespace eng
