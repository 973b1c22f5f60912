/*
 * Pins down a clock of 100-nanosecond ticks counted from year 1: calendar conversion, the signed
 * 64-bit form and its text, span arithmetic and the replaceable wall clock. Moments are kept in
 * UTC, and a zone offset alters just how they are shown. Out-of-range arithmetic stops at the
 * nearest end, while impossible dates and bad text give an empty result. The wall clock is shared
 * by the whole process, so the fixture restores its source and offset after each test.
 */
#include "platform/services/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/services/Random.h"
#include "platform/services/WallClock.h"

namespace eng {
namespace {

class DateTimeTest : public ::testing::Test {
  protected:
    void TearDown() override {
        WallClock::UseSystem();
        WallClock::SetUtcOffset(std::nullopt);
    }
};

// For dates the test knows to be valid. An invalid one fails the test but still returns a default
// DateTime, so the caller can go on.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    auto t = DateTime::FromUtc(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(t.has_value());
    return t.value_or(DateTime());
}

TEST_F(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(Utc(1, 1, 1).UtcTicks(), 0);
    EXPECT_EQ(Utc(1970, 1, 1).UtcTicks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(Utc(2000, 1, 1).UtcTicks(), 630'822'816'000'000'000);
    EXPECT_EQ(Utc(2024, 1, 1).UtcTicks(), 638'396'640'000'000'000);
    // A millisecond is 10,000 ticks, so the last one of the range starts 9999 ticks before the
    // maximum.
    EXPECT_EQ(Utc(9999, 12, 31, 23, 59, 59, 999).UtcTicks() + 9999, DateTime::kMaxTicks);
    // 2024 has a 29 February, so these dates are two days apart; in 2023 they are one.
    EXPECT_EQ(Utc(2024, 3, 1).UtcTicks() - Utc(2024, 2, 28).UtcTicks(), 2 * TimeSpan::kTicksPerDay);
    EXPECT_EQ(Utc(2023, 3, 1).UtcTicks() - Utc(2023, 2, 28).UtcTicks(), 1 * TimeSpan::kTicksPerDay);
    EXPECT_EQ(Utc(2024, 1, 1).Utc().dayOfWeek, 1);  // a Monday
}

TEST_F(DateTimeTest, InvalidCalendarDatesAreRefused) {
    // A century year is a leap year when 400 divides it, which refuses 1900 and accepts 2000.
    EXPECT_FALSE(DateTime::FromUtc(1900, 2, 29));
    EXPECT_TRUE(DateTime::FromUtc(2000, 2, 29));
    EXPECT_FALSE(DateTime::FromUtc(2023, 4, 31));
    EXPECT_FALSE(DateTime::FromUtc(0, 1, 1));
    EXPECT_FALSE(DateTime::FromUtc(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromUtc(2023, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromUtcTicks(-1));
    EXPECT_FALSE(DateTime::FromUtcTicks(DateTime::kMaxTicks + 1));
}

TEST_F(DateTimeTest, CivilPartsRoundTripAcrossTheWholeRange) {
    Random r(5);
    for (int i = 0; i < 20000; ++i) {
        // The modulus is the maximum plus one, so both ends of the range can come up. The fixed
        // seed makes a failure repeat.
        const int64_t ticks = int64_t(r.NextU64() % uint64_t(DateTime::kMaxTicks + 1));
        const CivilTime c = DateTime::CivilFromTicks(ticks);
        const auto back = DateTime::FromUtc(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_TRUE(back) << ticks;
        ASSERT_EQ(back->UtcTicks() + c.subsecondTicks, ticks);
    }
}

TEST_F(DateTimeTest, BinaryFormIsTheLocalMarkedUtcMoment) {
    const DateTime t = Utc(2024, 1, 1);
    const int64_t b = t.ToBinary();
    EXPECT_NE(uint64_t(b) & DateTime::kLocalBit, 0u);
    EXPECT_EQ(uint64_t(b) & DateTime::kUtcBit, 0u);
    EXPECT_EQ(int64_t(uint64_t(b) & DateTime::kTicksMask), t.UtcTicks());
    // The local mark is the top bit, which makes the number negative: 638396640000000000 - 2^63 =
    // -8584975396854775808.
    EXPECT_EQ(t.ToBinaryText(), "-8584975396854775808");
    EXPECT_EQ(DateTime::FromBinary(b), t);
    EXPECT_EQ(DateTime::ParseBinaryText("-8584975396854775808"), t);

    // The zone does not change the stored moment, only how it is shown.
    WallClock::SetUtcOffset(TimeSpan::FromParts(0, 9, 0, 0));
    EXPECT_EQ(t.ToBinaryText(), "-8584975396854775808");
    EXPECT_EQ(t.Local().hour, 9);
    EXPECT_EQ(t.Utc().hour, 0);
    // Both parts carry the minus sign: -5 hours and -30 minutes make -5:30, so midnight on 1
    // January shows as 18:30 on 31 December.
    WallClock::SetUtcOffset(TimeSpan::FromParts(0, -5, -30, 0));
    EXPECT_EQ(t.Local().day, 31);
    EXPECT_EQ(t.Local().hour, 18);
    EXPECT_EQ(t.Local().minute, 30);
}

TEST_F(DateTimeTest, BinaryRoundTripsAtTheEnds) {
    for (int64_t ticks : {int64_t(0), int64_t(1), DateTime::kMaxTicks, int64_t(637'000'000'123'456'789)}) {
        const DateTime t = *DateTime::FromUtcTicks(ticks);
        EXPECT_EQ(DateTime::FromBinary(t.ToBinary()), t);
        const std::string text = t.ToBinaryText();
        EXPECT_EQ(text[0], '-');
        EXPECT_EQ(DateTime::ParseBinaryText(text), t);
    }
    // The UTC-marked form is read too.
    EXPECT_EQ(DateTime::FromBinary(int64_t(DateTime::kUtcBit | 5)), DateTime::FromUtcTicks(5));
}

TEST_F(DateTimeTest, MalformedTextIsAClearFailure) {
    // Carries the proper local mark but one tick too many, so the range check has to refuse it,
    // not the check of the marks.
    const std::string maxPlusOne = std::to_string(int64_t(uint64_t(DateTime::kMaxTicks + 1) | DateTime::kLocalBit));
    for (const char* text : {"", "-", "abc", "12a", " -8584975396854775808", "-8584975396854775808 ", "+5", "--1",
                             "1.5", "99999999999999999999", "-9999999999999999999999",
                             "638396640000000000",  // no local or UTC mark
                             "-1",                  // both marks set
                             maxPlusOne.c_str()}) {
        std::string why;
        EXPECT_FALSE(DateTime::ParseBinaryText(text, &why).has_value()) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // The explicit length keeps the zero byte inside the view, so parsing may not stop there and
    // accept the digits before it. The literal is split because a 6 straight after \0 would be
    // read as part of the octal escape.
    EXPECT_FALSE(
        DateTime::ParseBinaryText(std::string_view("-858497539\0"
                                                   "6854775808",
                                                   20)));
}

TEST_F(DateTimeTest, SpansBetweenMoments) {
    const DateTime a = Utc(2024, 3, 5, 10, 0, 0);
    const DateTime b = a + TimeSpan::FromParts(1, 2, 3, 4, 900);
    const TimeSpan away = b - a;
    // 86400 + 7200 + 180 + 4 = 93784; the 900 ms are cut off.
    EXPECT_EQ(away.WholeSeconds(), 93784);
    EXPECT_EQ(away.Seconds() + 60 * away.Minutes() + 3600 * away.Hours() + 86400 * away.Days(), 93784);
    EXPECT_DOUBLE_EQ(away.TotalSeconds(), 93784.9);
    // A clock set back: negative, truncated toward zero.
    const TimeSpan back = a - b;
    // Truncation goes toward zero, so -93784.9 becomes -93784 and not -93785. The parts carry the
    // sign too.
    EXPECT_EQ(back.WholeSeconds(), -93784);
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Seconds(), -4);
    EXPECT_EQ((a - TimeSpan::FromSeconds(0.5) - a).WholeSeconds(), 0);
}

TEST_F(DateTimeTest, ArithmeticSaturatesAtTheEnds) {
    const DateTime max = *DateTime::FromUtcTicks(DateTime::kMaxTicks);
    EXPECT_EQ(max + TimeSpan::FromParts(1, 0, 0, 0), max);
    // A default DateTime is tick 0, the lower end, so taking one tick away leaves it there.
    EXPECT_EQ(DateTime() - TimeSpan(1), DateTime());
    EXPECT_EQ(DateTime() + TimeSpan(std::numeric_limits<int64_t>::max()), max);
    EXPECT_EQ(max + TimeSpan(std::numeric_limits<int64_t>::min()), DateTime());
}

TEST(TimeSpan, ComponentsAndSaturation) {
    const TimeSpan s = TimeSpan::FromParts(1, 2, 3, 4, 900);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 900);
    EXPECT_DOUBLE_EQ(s.TotalMinutes(), 93784.9 / 60);
    // 12345678.9 ticks round to the nearest whole one.
    EXPECT_EQ(TimeSpan::FromSeconds(1.23456789).Ticks(), 12345679);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300).Ticks(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(TimeSpan::FromParts(std::numeric_limits<int64_t>::max(), 0, 0, 0).Ticks(),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ((-TimeSpan(std::numeric_limits<int64_t>::min())).Ticks(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ((TimeSpan(0) - TimeSpan(std::numeric_limits<int64_t>::min())).Ticks(),
              std::numeric_limits<int64_t>::max());
    // The exact answer, -5 + 2^63, fits and equals the maximum minus 4. Negating the minimum first
    // would saturate and give the maximum minus 5, so subtraction cannot be built on negation.
    EXPECT_EQ((TimeSpan(-5) - TimeSpan(std::numeric_limits<int64_t>::min())).Ticks(),
              std::numeric_limits<int64_t>::max() - 4);
}

TEST_F(DateTimeTest, TheWallClockCanBeFakedAndSetBack) {
    const DateTime real = DateTime::Now();
    const DateTime now = Utc(2030, 6, 1, 12);
    WallClock::Set(now);
    EXPECT_TRUE(WallClock::IsFaked());
    EXPECT_EQ(DateTime::Now(), now);
    WallClock::Advance(TimeSpan::FromParts(0, 0, 0, 31));
    EXPECT_EQ((DateTime::Now() - now).WholeSeconds(), 31);
    WallClock::Advance(TimeSpan::FromParts(-2, 0, 0, 0));
    EXPECT_EQ((DateTime::Now() - now).WholeSeconds(), 31 - 2 * 86400);

    int calls = 0;
    // The source runs once per reading, so two calls to Now give 1 and 2 seconds. It refers to a
    // local counter and must be replaced before this test ends.
    WallClock::SetSource([&] { return now + TimeSpan::FromParts(0, 0, 0, ++calls); });
    EXPECT_EQ((DateTime::Now() - now).WholeSeconds(), 1);
    EXPECT_EQ((DateTime::Now() - now).WholeSeconds(), 2);

    WallClock::UseSystem();
    EXPECT_FALSE(WallClock::IsFaked());
    // Compared with the reading taken before the clock was faked, which shows that none of the
    // advances above remain.
    EXPECT_LT((DateTime::Now() - real).TotalSeconds(), 60.0);
    EXPECT_GE((DateTime::Now() - real).TotalSeconds(), 0.0);
    EXPECT_GT(DateTime::Now(), Utc(2020, 1, 1));
}

}  // namespace
}  // namespace eng
