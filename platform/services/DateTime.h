#pragma once
// A moment in time, kept as UTC ticks of 100 ns since 0001-01-01 00:00 (proleptic Gregorian),
// shown in local time on demand. Its 64-bit binary form is the local-time form of the save data:
// bit 63 set (local), bit 62 clear, bits 0-61 the UTC ticks; as signed decimal text it starts with "-".
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/TimeSpan.h"

namespace eng {

struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int64_t subsecondTicks = 0;  // 0 .. 9 999 999
    int dayOfWeek = 1;           // 0 = Sunday
};

class DateTime {
  public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr uint64_t kLocalBit = uint64_t(1) << 63;
    static constexpr uint64_t kUtcBit = uint64_t(1) << 62;
    static constexpr uint64_t kTicksMask = kUtcBit - 1;

    constexpr DateTime() = default;  // 0001-01-01 00:00 UTC

    // Out-of-range input gives nullopt.
    static std::optional<DateTime> FromUtcTicks(int64_t ticks);
    static std::optional<DateTime> FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           int millisecond = 0);
    static DateTime FromUnixSeconds(double seconds);  // clamped to the representable range

    // Now, from the wall clock (which tests may fake).
    static DateTime Now();

    int64_t UtcTicks() const { return ticks_; }
    // Local wall-clock ticks, with the zone rules in force at this moment.
    int64_t LocalTicks() const;
    CivilTime Utc() const { return CivilFromTicks(ticks_); }
    CivilTime Local() const { return CivilFromTicks(LocalTicks()); }

    // The local-time binary form and back. FromBinary accepts the local form and the UTC form
    // (bit 62 set, bit 63 clear); anything else, or ticks beyond year 9999, gives nullopt.
    int64_t ToBinary() const;
    static std::optional<DateTime> FromBinary(int64_t binary);

    // Signed decimal text of ToBinary() and back. Malformed text gives nullopt and, when `error`
    // is given, a reason fit for a log line.
    std::string ToBinaryText() const;
    static std::optional<DateTime> ParseBinaryText(std::string_view text, std::string* error = nullptr);

    // "2024-03-05 14:07:09" in local time (for logs).
    std::string ToLocalString() const;

    // Elapsed real time between two moments (negative when `o` is later).
    TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    // Saturates at 0001-01-01 and 9999-12-31.
    DateTime operator+(TimeSpan s) const;
    DateTime operator-(TimeSpan s) const { return *this + (-s); }
    constexpr auto operator<=>(const DateTime&) const = default;

    static CivilTime CivilFromTicks(int64_t ticks);

  private:
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

}  // namespace eng
