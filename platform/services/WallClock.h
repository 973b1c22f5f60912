#pragma once
// Where "now" comes from. The system clock by default; tests and the headless front end can fake
// it (set, advance, also backwards) and fix the time zone.
#include <functional>
#include <optional>

#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace eng {

class WallClock {
  public:
    static DateTime Now();

    // Freezes the clock at `moment` until it is advanced or set again.
    static void Set(DateTime moment);
    // Moves a faked clock (a system clock is first frozen at its current reading).
    static void Advance(TimeSpan span);
    // Any source of moments, e.g. one driven by the frame clock.
    static void SetSource(std::function<DateTime()> source);
    static void UseSystem();
    static bool IsFaked();

    // A fixed offset from UTC instead of the device's zone rules; nullopt restores them.
    static void SetUtcOffset(std::optional<TimeSpan> offset);
    static TimeSpan UtcOffsetAt(DateTime moment);
};

}  // namespace eng
