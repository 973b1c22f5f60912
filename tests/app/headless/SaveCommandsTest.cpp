// The runner's application life and wall clock commands, and the save part of its state answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunnerSave.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerDemoScene.h"
#include "platform/services/DateTime.h"
#include "platform/services/Log.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"

using nlohmann::json;
using namespace orvale;

// The store is declared after the app and so is destroyed before it, which is why TearDown takes
// the engine's pointer back while both still exist.
class SaveCommands : public ::testing::Test {
  protected:
    HeadlessApp app;
    eng::MemoryStore store;
    Runner runner{app};
    void SetUp() override {
        app.engine().app().saveStore = &store;
        app.engine().RegisterScene(0, RunnerDemoScene::Build);
        app.LoadScene(0);
        app.Step();
        AddSaveCommands(runner, app);
        // The wall clock stands at noon UTC with no offset, so stamps and spans can be checked as
        // exact numbers. It is shared by the whole process and has to be handed back to the system
        // in TearDown.
        eng::WallClock::Set(*eng::DateTime::FromUtc(2026, 3, 1, 12, 0, 0));
        eng::WallClock::SetUtcOffset(eng::TimeSpan());
    }
    void TearDown() override {
        app.engine().app().saveStore = nullptr;
        eng::WallClock::UseSystem();
        eng::WallClock::SetUtcOffset(std::nullopt);
    }
    json Send(const json& cmd) { return json::parse(runner.HandleLine(cmd.dump())); }
    // Builds a record with a single text field. The text isn't checked here, so a test can also
    // store a stamp that is no date.
    static eng::SaveRecord Stamp(const char* field, std::string text) {
        eng::SaveRecord r;
        r.SetString(field, text);
        return r;
    }
};

TEST_F(SaveCommands, PauseResumeAndQuitReachTheStore) {
    json a = Send({{"cmd", "pause"}});
    EXPECT_TRUE(a["ok"]);
    EXPECT_TRUE(a["paused"]);
    // The flush count is cumulative: pausing makes it 1, resuming leaves it at 1, and quitting
    // makes it 2.
    EXPECT_EQ(store.FlushCount(), 1u);
    a = Send({{"cmd", "resume"}});
    EXPECT_FALSE(a["paused"]);
    EXPECT_EQ(store.FlushCount(), 1u);
    EXPECT_FALSE(runner.quitRequested());
    a = Send({{"cmd", "app_quit"}});
    EXPECT_TRUE(a["quit"]);
    EXPECT_EQ(store.FlushCount(), 2u);
    EXPECT_TRUE(runner.quitRequested());
}

TEST_F(SaveCommands, TheWallClockIsSetOnlyToMomentsItCanHold) {
    const int64_t start = eng::WallClock::Now().UtcTicks();
    struct Case {
        json cmd;
        bool ok;
        int64_t expectTicks;  // when ok
    } cases[] = {
        {{{"cmd", "wall_clock"}, {"advanceSeconds", -90}}, true, start - 90 * eng::TimeSpan::kTicksPerSecond},
        {{{"cmd", "wall_clock"}, {"unixSeconds", 0}}, true, eng::DateTime::kUnixEpochTicks},
        {{{"cmd", "wall_clock"}, {"utcTicks", 5}}, true, 5},
        {{{"cmd", "wall_clock"}, {"utcTicks", -1}}, false, 0},
        {{{"cmd", "wall_clock"}, {"utcTicks", "5"}}, false, 0},
        {{{"cmd", "wall_clock"}, {"utcTicks", 1.5}}, false, 0},
        {{{"cmd", "wall_clock"}, {"unixSeconds", 1e300}}, false, 0},
        {{{"cmd", "wall_clock"}, {"advanceSeconds", -1e15}}, false, 0},
        {{{"cmd", "wall_clock"}, {"advanceSeconds", "soon"}}, false, 0},
        {{{"cmd", "wall_clock"}, {"utcTicks", 5}, {"utcOffsetMinutes", 100000}}, false, 0},
        {{{"cmd", "wall_clock"}, {"utcTicks", 5}, {"utcOffsetMinutes", 60}}, true, 5},
    };
    // An accepted case moves the clock, so each one starts again from the same moment; otherwise
    // the -90 s case would shift what the later refusals are compared with.
    for (const auto& c : cases) {
        eng::WallClock::Set(*eng::DateTime::FromUtcTicks(start));
        const json a = Send(c.cmd);
        EXPECT_EQ(a["ok"], c.ok) << c.cmd.dump() << " " << a.dump();
        // A request is taken whole or not at all: valid ticks of 5 with an offset of 100000
        // minutes leave the clock at the start. With an offset of 60 the UTC ticks are still 5, as
        // an offset affects local time alone.
        const int64_t expect = c.ok ? c.expectTicks : start;  // a refused setting changes nothing
        EXPECT_EQ(eng::WallClock::Now().UtcTicks(), expect) << c.cmd.dump();
    }
}

TEST_F(SaveCommands, TheStateShowsTheStampsAsTheyAre) {
    // 11:58:30 is 90 seconds before the fixture's noon, which gives the secondsAgo expected below.
    const eng::DateTime saved = *eng::DateTime::FromUtc(2026, 3, 1, 11, 58, 30);
    ASSERT_TRUE(store.SetRecord("Dt2_", Stamp("dateString", saved.ToBinaryText())));
    // A stamp that can't be read as a date is reported with valid false and doesn't spoil the rest
    // of the answer.
    ASSERT_TRUE(store.SetRecord("Dt2p_", Stamp("dateString_pause", "not a moment")));
    json s = SaveState();
    EXPECT_EQ(s["keys"]["Dt_"]["status"], "missing");
    EXPECT_EQ(s["keys"]["Dt2_"]["status"], "found");
    EXPECT_EQ(s["stamps"]["Dt2_"]["dateString"], saved.ToBinaryText());
    EXPECT_EQ(s["stamps"]["Dt2_"]["secondsAgo"], 90);
    EXPECT_EQ(s["stamps"]["Dt2p_"]["valid"], false);
    EXPECT_EQ(s["store"]["kind"], "memory");

    // The clock set back behind the stamp: the span is negative, not a wrapped huge number.
    Send({{"cmd", "wall_clock"}, {"advanceSeconds", -3600}});
    // The stamp was 90 s old and the clock went back 3600 s: 90 - 3600 = -3510.
    EXPECT_EQ(SaveState()["stamps"]["Dt2_"]["secondsAgo"], -3510);

    // The records are still in the store, so a failing read must answer "unreadable" and not
    // "missing", which would look like a game never saved. Stderr is silenced just around this
    // call.
    store.SetReadsFail(true);
    eng::Log::SetStderrEnabled(false);
    s = SaveState();
    eng::Log::SetStderrEnabled(true);
    EXPECT_EQ(s["keys"]["Dt2_"]["status"], "unreadable");
    EXPECT_EQ(s["stamps"]["Dt2_"]["status"], "unreadable");
}
