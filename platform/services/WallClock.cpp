/*
 * Answers "what time is it" and "how far from UTC" out of one shared state. Now() takes a frozen
 * moment first, then a custom source, then the system clock. The calls that fake the clock keep at
 * most one of the first two set. The UTC offset is separate: a fixed one wins over the device's
 * zone rules, and changing the clock leaves it alone.
 */
#include "platform/services/WallClock.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace eng {
namespace {

struct ClockState {
    std::function<DateTime()> source;  // empty = system clock
    std::optional<DateTime> frozen;
    std::optional<TimeSpan> offset;
};

ClockState& State() {
    static ClockState s;
    return s;
}

DateTime SystemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    // A tick is 100 ns, so 1,500 ns after the Unix epoch is 15 ticks past kUnixEpochTicks.
    return *DateTime::FromUtcTicks(DateTime::kUnixEpochTicks + ns / 100);
}

TimeSpan DeviceOffsetAt(DateTime moment) {
    int64_t secs = (moment.UtcTicks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    if constexpr (sizeof(time_t) < 8) {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        // With a 32-bit time_t, a moment past its range is pinned to the nearest end instead of
        // wrapping: 2147483648 becomes 2147483647.
        secs = secs < lo ? lo : secs > hi ? hi : secs;
    }
    const time_t t = time_t(secs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return TimeSpan();
    // tm_gmtoff is in seconds east of UTC and includes daylight saving at that moment, so 7200
    // means two hours ahead.
    return TimeSpan(int64_t(tm.tm_gmtoff) * TimeSpan::kTicksPerSecond);
}

}  // namespace

DateTime WallClock::Now() {
    ClockState& s = State();
    if (s.frozen) return *s.frozen;
    if (s.source) return s.source();
    return SystemNow();
}

void WallClock::Set(DateTime moment) {
    ClockState& s = State();
    s.source = nullptr;
    s.frozen = moment;
}

// Now() is read before Set() drops the source, so advancing a source-driven clock also freezes it,
// at the source's reading plus the span.
void WallClock::Advance(TimeSpan span) { Set(Now() + span); }

void WallClock::SetSource(std::function<DateTime()> source) {
    ClockState& s = State();
    // A frozen moment would hide the new source, because Now() looks at it first.
    s.frozen.reset();
    s.source = std::move(source);
}

void WallClock::UseSystem() {
    ClockState& s = State();
    s.frozen.reset();
    s.source = nullptr;
}

bool WallClock::IsFaked() {
    const ClockState& s = State();
    return s.frozen.has_value() || bool(s.source);
}

void WallClock::SetUtcOffset(std::optional<TimeSpan> offset) { State().offset = offset; }

TimeSpan WallClock::UtcOffsetAt(DateTime moment) {
    const ClockState& s = State();
    return s.offset ? *s.offset : DeviceOffsetAt(moment);
}

}  // namespace eng
