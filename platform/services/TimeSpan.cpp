/*
 * Does span arithmetic that stops at the int64 limits instead of wrapping around, with the two
 * saturating helpers doing most of the work.
 */
#include "platform/services/TimeSpan.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}

int64_t SatMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMin : kMax;
    return r;
}

}  // namespace

TimeSpan TimeSpan::FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
    // Saturation happens at each step, so after a limit is hit, a later part of opposite sign
    // counts back from that limit.
    int64_t t = SatMul(days, kTicksPerDay);
    t = SatAdd(t, SatMul(hours, kTicksPerHour));
    t = SatAdd(t, SatMul(minutes, kTicksPerMinute));
    t = SatAdd(t, SatMul(seconds, kTicksPerSecond));
    t = SatAdd(t, SatMul(milliseconds, kTicksPerMillisecond));
    return TimeSpan(t);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN would pass both range checks below, and converting it to an integer is undefined.
    if (std::isnan(seconds)) return TimeSpan();
    const double ticks = std::round(seconds * double(kTicksPerSecond));
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (ticks >= 9223372036854775808.0) return TimeSpan(kMax);
    if (ticks <= -9223372036854775808.0) return TimeSpan(kMin);
    return TimeSpan(int64_t(ticks));
}

TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SatAdd(ticks_, o.ticks_)); }

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    // kMin has no positive counterpart, so 2^63 is added as kMax and then 1. For ticks_ = -5 this
    // gives kMax - 4.
    if (o.ticks_ == kMin) return TimeSpan(ticks_ >= 0 ? kMax : SatAdd(SatAdd(ticks_, kMax), 1));
    return TimeSpan(SatAdd(ticks_, -o.ticks_));
}

TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == kMin ? kMax : -ticks_); }

}  // namespace eng
