/*
 * Checks that a Log::Capture holds the lines written during its own lifetime, that captures nest,
 * and that turning stderr off does not keep lines from them.
 */
#include "platform/services/Log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Log, CapturesSeeTheLinesWrittenWhileTheyLive) {
    Log::Write(LogLevel::Info, "before");
    Log::SetStderrEnabled(false);
    Log::Capture outer;
    Log::Info("cant save");
    {
        Log::Capture inner;
        Log::Warning("feedback: no effect");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Warning);
    }
    Log::Error("cant save");
    Log::SetStderrEnabled(true);

    const auto lines = outer.Lines();
    // The warning went to both captures, so the outer one has it between the two "cant save"
    // lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "cant save");  // exactly the text, no prefix
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(outer.Count("cant save"), 2u);
    EXPECT_FALSE(outer.Contains("before"));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

}  // namespace
}  // namespace eng
