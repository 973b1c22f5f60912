// The save through the game runner's JSON commands: a placed tile saved, the game started again
// with "load", the island and the save state read back from the state answer; the welcome panel
// opened and collected by taps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"

namespace {

using nlohmann::json;

// The store is declared before the app and the runner, so it is destroyed last and keeps its
// contents while the game is loaded again within a test.
class SaveRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        // The seed and the wall clock are fixed before the game starts, so that its random draws
        // and its stamps repeat from run to run.
        eng::Random::Default().Seed(7);
        eng::WallClock::Set(*eng::DateTime::FromUtc(2026, 1, 2, 3, 4, 5));
        SavingScript::SetStore(&store);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
        // A game past its first-run tutorial (nothing is saved during the tutorial).
        Ask({{"cmd", "new_game"}, {"past_tutorial", true}});
    }
    void TearDown() override {
        UI_Tutorial::startPastTutorial = false;
        SavingScript::SetStore(nullptr);
        eng::WallClock::UseSystem();
        eng::Log::SetStderrEnabled(true);
    }
    // Also expects the command to succeed, a missing "ok" counting as failure. A request meant to
    // be refused therefore has to go to the runner directly, as the welcome test does at its end.
    json Ask(const json& cmd) {
        json a = json::parse(runner.HandleLine(cmd.dump()));
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    }

    eng::MemoryStore store;
    orvale::HeadlessApp app;
    orvale::Runner runner{app};
};

TEST_F(SaveRunnerTest, APlacedTileIsSavedAndComesBackWhenTheGameStartsAgain) {
    json st = Ask({{"cmd", "state"}});
    EXPECT_EQ(st["save"]["loadedFrom"], "new game");
    EXPECT_EQ(st["save"]["dateString"], "");
    EXPECT_FALSE(st["save"]["storedKeys"]["Dt_"]);

    Ask({{"cmd", "add_card"}, {"groupNr", 0}});
    Ask({{"cmd", "advance"}, {"seconds", 1}});
    // The state is read again after the card was added and given a second, because the tap below
    // needs the card's widget path from it.
    st = Ask({{"cmd", "state"}});
    Ask({{"cmd", "tap_widget"}, {"path", st["stack"]["cards"][0]["path"]}});
    Ask({{"cmd", "tap_cell"}, {"index", 1276}});
    Ask({{"cmd", "advance"}, {"seconds", 0.5}});
    Ask({{"cmd", "tap_widget"}, {"path", "Canvas/BuildButtons/Accept"}});
    Ask({{"cmd", "advance"}, {"seconds", 1.2}});
    // No time is advanced between the two saves, so the second falls inside the one-second limit.
    EXPECT_EQ(Ask({{"cmd", "save"}})["result"], "saved");
    EXPECT_EQ(Ask({{"cmd", "save"}})["result"], "refused");  // within the second

    st = Ask({{"cmd", "state"}});
    EXPECT_EQ(st["save"]["lastSaveResult"], "refused");
    // The refused attempt shows as the last result but isn't counted: one save out of two
    // requests.
    EXPECT_EQ(st["save"]["saveCount"], 1);
    EXPECT_EQ(st["save"]["dateString"], st["save"]["dateString_pause"]);
    EXPECT_TRUE(st["save"]["storedKeys"]["Dt_"]);
    // This is a copy, so it keeps the tiles as saved when st is overwritten after the load.
    const json tiles = st["economy"]["hexTiles"];
    ASSERT_EQ(tiles.size(), 1u);

    // The wall clock is moved by hand without running a frame, as if the player had been away for
    // 125 seconds. The loaded game measures this span from the saved stamp, and it comes back as
    // secondsDifference.
    eng::WallClock::Advance(eng::TimeSpan::FromSeconds(125));
    Ask({{"cmd", "load"}, {"scene", 0}});
    Ask({{"cmd", "advance"}, {"seconds", 1.5}});
    st = Ask({{"cmd", "state"}});
    EXPECT_EQ(st["save"]["loadedFrom"], "stored");
    EXPECT_EQ(st["save"]["secondsDifference"], 125);
    EXPECT_EQ(st["economy"]["hexTiles"], tiles);
    EXPECT_FALSE(st["laterParts"]["splashShown"]);
}

TEST_F(SaveRunnerTest, TheWelcomePanelOpensAndCollectsByTaps) {
    Ask({{"cmd", "advance"}, {"seconds", 0.2}});  // the splash is gone
    json a = Ask({{"cmd", "show_welcome"}, {"seconds", 600}, {"coinsPerMin", 10}});
    EXPECT_TRUE(a["open"]);
    json st = Ask({{"cmd", "state"}});
    // 600 seconds are 10 minutes, and 10 minutes at 10 coins a minute make 100.
    EXPECT_EQ(st["welcome"]["reward_all"], 100);
    // The balance is taken with the panel open but before the tap, so that the check at the end
    // sees just what collecting added.
    const double coins = st["economy"]["coins"];
    Ask({{"cmd", "tap_widget"}, {"path", st["welcome"]["collectPath"]}});
    Ask({{"cmd", "advance"}, {"seconds", 3}});  // the coins fly to the counter; the panel hides
    st = Ask({{"cmd", "state"}});
    EXPECT_FALSE(st["welcome"]["open"]);
    EXPECT_EQ(double(st["economy"]["coins"]), coins + 100);
    // Out-of-range requests are refused.
    json bad = json::parse(runner.HandleLine(R"({"cmd":"show_welcome","seconds":-5})"));
    EXPECT_FALSE(bad["ok"]);
}

}  // namespace
