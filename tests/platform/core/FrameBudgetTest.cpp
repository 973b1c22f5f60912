#include "platform/render/model/FrameBudget.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A run of frames: `count` frames of `ms` each, drawn one after the other (the clock advances by
// the frame), or a break (`count` 0).
struct FrameRun {
    double ms;
    int count;
};

struct BudgetCase {
    std::string name;
    std::vector<FrameRun> runs;
    bool over;
};

class FrameBudgetCases : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(FrameBudgetCases, JudgesTheMedianOfAWholeWindow) {
    eng::FrameBudget budget(33.0, 2.0, 3);
    double now = 100.0;
    for (const FrameRun& r : GetParam().runs) {
        if (r.count == 0) budget.Break();
        for (int i = 0; i < r.count; ++i) {
            now += r.ms / 1000.0;
            budget.AddFrame(r.ms, now);
        }
    }
    EXPECT_EQ(budget.over(), GetParam().over) << "median " << budget.medianMs();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameBudgetCases,
    ::testing::Values(BudgetCase{"SmoothFrames", {{16.7, 300}}, false},
                      BudgetCase{"SlowFramesForTwoSeconds", {{50, 41}}, true},
                      // Not yet a whole window of slow frames.
                      BudgetCase{"SlowFramesForOneSecond", {{50, 20}}, false},
                      // Very slow frames are few in a window, and still judged.
                      BudgetCase{"FramesOfHalfASecond", {{500, 5}}, true},
                      // A hitch or two among smooth frames leaves the median low.
                      BudgetCase{"AFewHitches", {{16.7, 50}, {400, 2}, {16.7, 80}}, false},
                      // Slow frames broken up by undrawn ones (an island at rest in between) never make a window.
                      BudgetCase{
                          "SlowRunsBrokenUp", {{60, 25}, {0, 0}, {60, 25}, {0, 0}, {60, 25}, {0, 0}, {60, 25}}, false},
                      // A time that is no time breaks the run like an undrawn frame.
                      BudgetCase{"NotANumberBreaksTheRun", {{60, 25}, {kNaN, 1}, {60, 25}}, false},
                      BudgetCase{"SmoothThenSlow", {{16.7, 200}, {45, 60}}, true}),
    [](const auto& info) { return info.param.name; });

TEST(FrameBudget, ClockGoneBackStartsAgainAndOverStays) {
    eng::FrameBudget budget(33.0, 2.0, 3);
    double now = 10.0;
    for (int i = 0; i < 30; ++i) budget.AddFrame(50, now += 0.05);
    budget.AddFrame(50, now - 5.0);  // the clock went back: the run starts again
    EXPECT_EQ(budget.framesInWindow(), 0);
    for (int i = 0; i < 30; ++i) budget.AddFrame(50, now += 0.05);
    EXPECT_FALSE(budget.over()) << "1.5 s of frames since the clock went back";
    for (int i = 0; i < 15; ++i) budget.AddFrame(50, now += 0.05);
    ASSERT_TRUE(budget.over());
    EXPECT_DOUBLE_EQ(budget.medianMs(), 50);
    // Once over, smooth frames do not take it back: the fallback happens once.
    for (int i = 0; i < 200; ++i) budget.AddFrame(10, now += 0.01);
    EXPECT_TRUE(budget.over());
}

TEST(FrameBudget, MedianOfAnEvenCountIsBetweenTheMiddleTwo) {
    eng::FrameBudget budget;
    double now = 0;
    for (double ms : {10.0, 40.0, 20.0, 30.0}) budget.AddFrame(ms, now += ms / 1000.0);
    EXPECT_DOUBLE_EQ(budget.medianMs(), 25);
}

}  // namespace
