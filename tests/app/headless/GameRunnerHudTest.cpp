// The game runner's HUD, panel and camera commands, and what its state answer says of them.
#include <gtest/gtest.h>

#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/placement/UI_Tutorial.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

using nlohmann::json;

class GameRunnerHud : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(3);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
        // A game past its first-run tutorial, as the developer start gives it.
        ASSERT_TRUE(Ask(R"({"cmd":"new_game","past_tutorial":true})")["ok"].get<bool>());
        app.Advance(0.1);
    }
    void TearDown() override {
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    json Ask(const std::string& line) { return json::parse(runner.HandleLine(line)); }

    orvale::HeadlessApp app;
    orvale::Runner runner{app};
};

TEST_F(GameRunnerHud, StateShowsTheCountersLabelsPanelsAndCamera) {
    json st = Ask(R"({"cmd":"state"})");
    EXPECT_EQ(st["hud"]["gems"]["text"], "<sprite=14> 10");
    EXPECT_EQ(st["hud"]["resources"].size(), 1u);
    EXPECT_TRUE(st["panels"]["open"].empty());
    EXPECT_EQ(st["panels"]["all"].size(), 11u);
    EXPECT_GT(st["camera"]["freeArea"]["height"].get<double>(), 600);

    EXPECT_TRUE(Ask(R"({"cmd":"dev_resource","index":4,"amount":3})")["ok"].get<bool>());
    EXPECT_TRUE(Ask(R"({"cmd":"tap_widget","path":"Canvas/HUD/Left/Quests"})")["ok"].get<bool>());
    st = Ask(R"({"cmd":"state"})");
    EXPECT_EQ(st["panels"]["open"], json::array({"quests"}));
    EXPECT_TRUE(st["panels"]["anyFullscreenPanelOpened"].get<bool>());
    ASSERT_EQ(st["hud"]["resources"].size(), 2u);
    EXPECT_EQ(st["hud"]["resources"][1]["id"], 4);
    EXPECT_EQ(st["hud"]["resources"][1]["text_value"], "3/12");
}

TEST_F(GameRunnerHud, CommandsRefuseWhatTheyCannotDo) {
    struct Case {
        const char* line;
        const char* error;  // part of the error text
    };
    const Case cases[] = {
        {R"({"cmd":"dev_resource","index":14})", "'index'"},
        {R"({"cmd":"dev_resource","index":-1})", "'index'"},
        {R"({"cmd":"dev_resource","index":2,"amount":-5})", "'amount'"},
        {R"({"cmd":"dev_resource","index":2,"amount":1e300})", "'amount'"},
        {R"({"cmd":"dev_resource"})", "'index'"},
        {R"({"cmd":"look_at_cell","index":2500})", "no cell 2500"},
        {R"({"cmd":"safe_area","x":0,"y":0,"width":2000,"height":100})", "'width'"},
        {R"({"cmd":"safe_area","x":-1,"y":0,"width":100,"height":100})", "'x'"},
        {R"({"cmd":"safe_area","x":0,"y":0,"width":0,"height":100})", "'width'"},
        {R"({"cmd":"wheel","notches":1000})", "'notches'"},
        {R"({"cmd":"wheel","x":-5,"y":10})", "'x'"},
        {R"({"cmd":"safe_area","x":500,"y":0,"width":1000,"height":100})", "inside the screen"},
        {R"({"cmd":"wheel","notches":true})", "'notches'"},
    };
    for (const Case& c : cases) {
        const json a = Ask(c.line);
        EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
        EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a.dump();
    }
    // Nothing of the refused requests stuck.
    const json st = Ask(R"({"cmd":"state"})");
    EXPECT_EQ(st["hud"]["resources"].size(), 1u);
    EXPECT_EQ(app.engine().app().safeArea.width, 1080);
}

TEST_F(GameRunnerHud, ANotchMovesTheHudAndLookAtPutsACellInTheFreeArea) {
    const double topBefore = Ask(R"({"cmd":"widget","path":"Canvas/HUD/Top/Coins"})")["screen_rect"]["y"];
    ASSERT_TRUE(Ask(R"({"cmd":"safe_area","x":0,"y":100,"width":1080,"height":1700})")["ok"].get<bool>());
    const double topAfter = Ask(R"({"cmd":"widget","path":"Canvas/HUD/Top/Coins"})")["screen_rect"]["y"];
    EXPECT_NEAR(topBefore - topAfter, 1920 - 1800, 1);  // below the notch by its height

    ASSERT_TRUE(Ask(R"({"cmd":"look_at_cell","index":1300})")["ok"].get<bool>());
    const json p = Ask(R"({"cmd":"cell_point","index":1300})");
    const json free = Ask(R"({"cmd":"state"})")["camera"]["freeArea"];
    EXPECT_NEAR(p["y"].get<double>(), free["y"].get<double>() + free["height"].get<double>() / 2, 2);
    EXPECT_NEAR(p["x"].get<double>(), 540, 2);
}

}  // namespace
