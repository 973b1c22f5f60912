#pragma once
// A signed length of time in ticks of 100 ns. Negative spans are normal (a clock set back).
#include <compare>
#include <cstdint>

namespace eng {

class TimeSpan {
  public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Sums the parts (which may have mixed signs), saturating at the int64 range.
    static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds = 0);
    // Rounded to the nearest tick; NaN gives zero, huge values saturate.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double ms) { return FromSeconds(ms / 1000.0); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Components, each truncated toward zero and carrying the sign of the span.
    constexpr int64_t Days() const { return ticks_ / kTicksPerDay; }
    constexpr int32_t Hours() const { return int32_t(ticks_ / kTicksPerHour % 24); }
    constexpr int32_t Minutes() const { return int32_t(ticks_ / kTicksPerMinute % 60); }
    constexpr int32_t Seconds() const { return int32_t(ticks_ / kTicksPerSecond % 60); }
    constexpr int32_t Milliseconds() const { return int32_t(ticks_ / kTicksPerMillisecond % 1000); }
    // The whole seconds of the span, truncated toward zero: Seconds + 60 Minutes + 3600 Hours + 86400 Days.
    constexpr int64_t WholeSeconds() const { return ticks_ / kTicksPerSecond; }

    double TotalDays() const { return double(ticks_) / double(kTicksPerDay); }
    double TotalHours() const { return double(ticks_) / double(kTicksPerHour); }
    double TotalMinutes() const { return double(ticks_) / double(kTicksPerMinute); }
    double TotalSeconds() const { return double(ticks_) / double(kTicksPerSecond); }
    double TotalMilliseconds() const { return double(ticks_) / double(kTicksPerMillisecond); }

    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan operator-() const;
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    int64_t ticks_ = 0;
};

}  // namespace eng
