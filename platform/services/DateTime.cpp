/*
 * Converts moments between UTC ticks, calendar fields, Unix seconds and the signed 64-bit save
 * form. Each way of making a DateTime keeps its ticks within 0 to kMaxTicks, by rejecting or by
 * clamping, and the arithmetic and bit packing here rely on that range. Local time is derived on
 * demand from the wall clock's offset and is not stored.
 */
#include "platform/services/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/services/WallClock.h"

namespace eng {
namespace {

// Days since 0001-01-01 for a proleptic Gregorian date (H. Hinnant's civil-days algorithm,
// shifted from the 1970 epoch).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the end of the year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // For 1970-01-01 the shifted year is 1969: era 4, yoe 369, doy 306, doe 135080. The return
    // then gives 584388 + 135080 - 719468 + 719162 = 719162.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int64_t Clamp(int64_t t) { return t < 0 ? 0 : t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t; }

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<DateTime> DateTime::FromUtcTicks(int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks);
}

std::optional<DateTime> DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond) {
    // The month is tested before DaysInMonth uses it as an array index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day);
    return DateTime(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                    millisecond * TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    const double ticks = std::round(seconds * double(TimeSpan::kTicksPerSecond)) + double(kUnixEpochTicks);
    // Written as a negated test because every comparison with NaN is false.
    if (!(ticks > 0)) return DateTime(0);  // also NaN
    // As a double kMaxTicks rounds up by one tick, so equality must clamp too; the next lower
    // double already fits.
    if (ticks >= double(kMaxTicks)) return DateTime(kMaxTicks);
    return DateTime(int64_t(ticks));
}

DateTime DateTime::Now() { return WallClock::Now(); }

// Clamped because the offset can carry a moment near either end out of range.
int64_t DateTime::LocalTicks() const { return Clamp(ticks_ + WallClock::UtcOffsetAt(*this).Ticks()); }

CivilTime DateTime::CivilFromTicks(int64_t ticks) {
    ticks = Clamp(ticks);
    CivilTime c;
    const int64_t days = ticks / TimeSpan::kTicksPerDay;
    int64_t rest = ticks % TimeSpan::kTicksPerDay;
    c.hour = int(rest / TimeSpan::kTicksPerHour);
    rest %= TimeSpan::kTicksPerHour;
    c.minute = int(rest / TimeSpan::kTicksPerMinute);
    rest %= TimeSpan::kTicksPerMinute;
    c.second = int(rest / TimeSpan::kTicksPerSecond);
    c.subsecondTicks = rest % TimeSpan::kTicksPerSecond;
    c.dayOfWeek = int((days + 1) % 7);  // 0001-01-01 was a Monday

    // Inverse of DaysFromCivil.
    const int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. Day 719162 gives doe 135080, so (135080 - 92
    // + 3 - 0) / 365 = 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so doy 306 gives mp 10, which is January, day 1; the year then
    // gains one and becomes 1970.
    const int64_t mp = (5 * doy + 2) / 153;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    c.year = int(yoe + era * 400 + (c.month <= 2));
    return c;
}

// Ticks stay below bit 62, so setting the local bit disturbs none of them. The mark is for the
// format only: the ticks remain UTC, and a value read in UTC form is written back in local form.
int64_t DateTime::ToBinary() const { return int64_t(uint64_t(ticks_) | kLocalBit); }

std::optional<DateTime> DateTime::FromBinary(int64_t binary) {
    const uint64_t bits = uint64_t(binary);
    const uint64_t kind = bits & (kLocalBit | kUtcBit);
    // Exactly one of the two bits must be set; neither or both is refused.
    if (kind != kLocalBit && kind != kUtcBit) return std::nullopt;
    // The mask admits values above kMaxTicks, so the range check in FromUtcTicks is still needed.
    return FromUtcTicks(int64_t(bits & kTicksMask));
}

std::string DateTime::ToBinaryText() const { return std::to_string(ToBinary()); }

std::optional<DateTime> DateTime::ParseBinaryText(std::string_view text, std::string* error) {
    const std::string shown(text.substr(0, 40));
    if (text.empty()) {
        SetError(error, "empty date text");
        return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        SetError(error, "date text out of the 64-bit range: \"" + shown + "\"");
        return std::nullopt;
    }
    // from_chars stops at the first character it can't use, so "12x" parses as 12 and only the end
    // check rejects it. Leading spaces and a plus sign fail as well.
    if (ec != std::errc() || end != text.data() + text.size()) {
        SetError(error, "date text is not a decimal integer: \"" + shown + "\"");
        return std::nullopt;
    }
    const auto moment = FromBinary(value);
    if (!moment) SetError(error, "date value is not a local or UTC moment in years 1-9999: \"" + shown + "\"");
    return moment;
}

std::string DateTime::ToLocalString() const {
    const CivilTime c = Local();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

DateTime DateTime::operator+(TimeSpan s) const {
    const int64_t t = s.Ticks();
    // Both tests compare against the room left instead of adding first, since ticks_ + t could
    // overflow for a large span.
    if (t > kMaxTicks - ticks_) return DateTime(kMaxTicks);
    if (t < -ticks_) return DateTime(0);
    return DateTime(ticks_ + t);
}

}  // namespace eng
