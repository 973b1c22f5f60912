/*
 * Exercises a registry of named effects whose play and stop callbacks are optional, and which
 * counts and records each successful call. The fixture supplies the clock through now_, so a test
 * sets the time before it plays or stops something and can then compare exact times. Statistics
 * are kept per name, while the history is one shared list in call order. The remaining tests
 * change the registry in different ways: from inside a callback, by registering a name again, and
 * by owner.
 */
#include "platform/feedback/Feedback.h"

#include <gtest/gtest.h>

#include "platform/services/Log.h"

namespace eng {
namespace {

class FeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda reads now_ when it is called, so assigning now_ is enough to move the clock.
        fb_.SetTimeSource([this] { return now_; });
    }
    Feedback fb_;
    double now_ = 0;
};

TEST_F(FeedbackTest, PlaysAndStopsByNameAndRecordsIt) {
    std::vector<std::string> calls;
    fb_.Register("feedback_openWindow", {[&] { calls.push_back("play"); }, [&] { calls.push_back("stop"); }});
    fb_.Register("cameraShake");  // headless: records only

    now_ = 1.5;
    EXPECT_TRUE(fb_.Play("feedback_openWindow"));
    now_ = 2.0;
    EXPECT_TRUE(fb_.Play("feedback_openWindow"));
    EXPECT_TRUE(fb_.Play("cameraShake"));
    now_ = 2.25;
    EXPECT_TRUE(fb_.Stop("feedback_openWindow"));

    EXPECT_EQ(calls, (std::vector<std::string>{"play", "play", "stop"}));
    const auto st = fb_.StatsOf("feedback_openWindow");
    EXPECT_EQ(st.plays, 2);
    EXPECT_EQ(st.stops, 1);
    EXPECT_FALSE(st.playing);
    EXPECT_EQ(st.lastPlayTime, 2.0);
    EXPECT_EQ(st.lastStopTime, 2.25);
    EXPECT_EQ(fb_.PlayCount("cameraShake"), 1);
    EXPECT_TRUE(fb_.StatsOf("cameraShake").playing);

    const auto& h = fb_.History();
    // Three plays and one stop share the list, so index 3 is the stop, marked by play being false.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].name, "feedback_openWindow");
    EXPECT_EQ(h[0].time, 1.5);
    EXPECT_EQ(h[2].name, "cameraShake");
    EXPECT_FALSE(h[3].play);

    // Acts only on effects still playing: cameraShake gains a stop, while feedback_openWindow
    // keeps the one it had.
    fb_.StopAll();
    EXPECT_EQ(fb_.StatsOf("cameraShake").stops, 1);
    EXPECT_EQ(fb_.StatsOf("feedback_openWindow").stops, 1);  // was not playing
}

TEST_F(FeedbackTest, AnUnknownNameIsLoggedOnceAndDoesNothing) {
    Log::SetStderrEnabled(false);
    Log::Capture log;
    EXPECT_FALSE(fb_.Play("feedback_missing"));
    EXPECT_FALSE(fb_.Play("feedback_missing"));
    EXPECT_FALSE(fb_.Stop("feedback_missing"));
    EXPECT_FALSE(fb_.Play(""));
    Log::SetStderrEnabled(true);
    EXPECT_EQ(log.Count("\"feedback_missing\""), 1u);
    // Three calls with the missing name give one line between them, and the empty name gives the
    // second.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(fb_.History().empty());
    EXPECT_EQ(fb_.PlayCount("feedback_missing"), 0);
}

TEST_F(FeedbackTest, CallbacksMayChangeTheRegistry) {
    int played = 0;
    fb_.Register("once", {[&] {
                              ++played;
                              // The registry entry disappears while its callback is on the stack,
                              // so Play must not depend on that entry once the callback has been
                              // called. It still reports success.
                              fb_.Unregister("once");  // destroys the effect that is running
                              fb_.Register("next", {});
                          },
                          {}});
    EXPECT_TRUE(fb_.Play("once"));
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(fb_.Has("once"));
    EXPECT_TRUE(fb_.Play("next"));
}

TEST_F(FeedbackTest, ReRegisteringReplacesTheCallbacksAndKeepsTheCounts) {
    int a = 0, b = 0;
    fb_.Register("fx", {[&] { ++a; }, {}});
    fb_.Play("fx");
    fb_.Register("fx", {[&] { ++b; }, {}});
    fb_.Play("fx");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(fb_.PlayCount("fx"), 2);
}

TEST_F(FeedbackTest, EffectsGoAwayWithTheirOwner) {
    int sceneA = 0, sceneB = 0;
    fb_.Register("fx_a", {}, &sceneA);
    fb_.Register("fx_b", {}, &sceneB);
    fb_.Register("fx_global");
    // The owner serves as an identity. Effects registered under another owner, or without one,
    // stay.
    fb_.UnregisterOwner(&sceneA);
    EXPECT_FALSE(fb_.Has("fx_a"));
    EXPECT_TRUE(fb_.Has("fx_b"));
    EXPECT_TRUE(fb_.Has("fx_global"));
}

TEST_F(FeedbackTest, HistoryKeepsOnlyTheRecentPart) {
    fb_.Register("fx");
    // Plays ten more than the history holds. The last has i = kHistoryLimit + 9, which must be the
    // newest time kept, while the play count is not trimmed.
    for (size_t i = 0; i < Feedback::kHistoryLimit + 10; ++i) {
        now_ = double(i);
        fb_.Play("fx");
    }
    EXPECT_LE(fb_.History().size(), Feedback::kHistoryLimit);
    EXPECT_EQ(fb_.History().back().time, double(Feedback::kHistoryLimit + 9));
    EXPECT_EQ(fb_.PlayCount("fx"), int(Feedback::kHistoryLimit + 10));
}

}  // namespace
}  // namespace eng
