/*
 * Pins down the random generator: its raw output against known values, the exact numbers a seed
 * gives, and the bounds of its float and integer ranges. Seeding fills the state, and each draw
 * then advances it, so the expected numbers depend on the order and kind of the draws before them.
 * The seeds are fixed, so the statistical checks give the same result on every run.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace eng {
namespace {

TEST(Random, MatchesTheReferenceGenerators) {
    // Published first outputs: xoshiro256** from state {1, 2, 3, 4}; splitmix64 from 0.
    Random r;
    // Sets the state words directly, bypassing the seeding that the last check of this test looks
    // at.
    r.SetState({1, 2, 3, 4});
    EXPECT_EQ(r.NextU64(), 11520u);
    EXPECT_EQ(r.NextU64(), 0u);
    EXPECT_EQ(r.NextU64(), 1509978240u);
    EXPECT_EQ(r.NextU64(), 1215971899390074240u);
    EXPECT_EQ(Random(0).GetState()[0], 0xE220A8397B1DCDAFull);
}

TEST(Random, ASeedGivesAFixedSequence) {
    // Saved games and replays rely on these exact values, natively and in wasm.
    Random r(42);
    EXPECT_EQ(r.Value(), 0.08386296778917313f);
    EXPECT_EQ(r.Value(), 0.37898024916648865f);
    EXPECT_EQ(r.Value(), 0.6800434589385986f);
    // These draws continue the stream after the three floats above, so a change in how much state
    // one draw uses shifts the numbers that follow.
    for (int want : {9, 9, 7, 7, 8}) EXPECT_EQ(r.Range(0, 10), want);
    for (int want : {-234, -413, -313}) EXPECT_EQ(r.Range(-1000, 7), want);
}

TEST(Random, ReseedingTheDefaultReplays) {
    Random::Default().Seed(7);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Default().Range(0, 1000));
    Random::Default().Seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Default().Range(0, 1000), first[size_t(i)]);
    Random::Default().Seed(8);
    int same = 0;
    for (int i = 0; i < 20; ++i) same += Random::Default().Range(0, 1000) == first[size_t(i)];
    // Two unrelated sequences over 1000 values would rarely agree in 20 draws, so a few chance
    // matches are tolerated.
    EXPECT_LT(same, 5);
}

TEST(Random, ValueCoversZeroToOneInclusive) {
    EXPECT_EQ(Random::ToUnitFloat(0), 0.0f);
    EXPECT_EQ(Random::ToUnitFloat(~uint64_t(0)), 1.0f);
    // Subtracting 2^40 lowers the top 24 bits by just one, and the result must already be below 1.
    EXPECT_LT(Random::ToUnitFloat(~uint64_t(0) - (uint64_t(1) << 40)), 1.0f);
    Random r(1);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
    }
}

struct IntRange {
    int32_t min, max;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInTheHalfOpenRange) {
    const auto [min, max] = GetParam();
    Random r(3);
    for (int i = 0; i < 20000; ++i) {
        const int32_t v = r.Range(min, max);
        ASSERT_GE(v, min);
        // An empty or reversed range, such as {5, 5} or {5, -5}, gives min. The widest range spans
        // 2^32 - 1 values, more than an int32_t difference can hold.
        if (max > min) ASSERT_LT(v, max);
        else ASSERT_EQ(v, min);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomIntRange,
    ::testing::Values(IntRange{0, 1}, IntRange{0, 6}, IntRange{-5, 5}, IntRange{5, 5}, IntRange{5, -5},
                      IntRange{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
                      IntRange{std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max()}));

TEST(Random, SmallRangesAreUnbiased) {
    // 3 does not divide 2^32: a plain modulo would still pass this, but a broken reject step
    // (values piling on one end) would not.
    Random r(11);
    std::map<int32_t, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, 3)];
    ASSERT_EQ(counts.size(), 3u);
    // Each value is expected 20000 times and may be off by 5 percent, which is 1000.
    for (const auto& [v, n] : counts) EXPECT_NEAR(n, kDraws / 3, kDraws / 3 / 20) << v;
}

}  // namespace
}  // namespace eng
