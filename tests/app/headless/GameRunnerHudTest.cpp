// The game runner's HUD, panel and camera commands, and what its state answer says of them.
#include <gtest/gtest.h>

#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/guidance/UI_Tutorial.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

using nlohmann::json;

// Each test starts from the same new game, with the random seed fixed before the game is made, and
// talks to it in JSON lines. The log switch and the tutorial flag are static and outlive the
// fixture, so TearDown puts both back for whatever test runs next.
class GameRunnerHud : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(3);
        // Scenes and game commands are registered before the first request, because new_game needs
        // both in place.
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
    Ask(R"({"cmd":"advance","seconds":1.1})");  // the splash fades out first
    json st = Ask(R"({"cmd":"state"})");
    // The label's raw text, sprite tag included.
    EXPECT_EQ(st["hud"]["gems"]["text"], "<sprite=14> 10");
    EXPECT_EQ(st["hud"]["resources"].size(), 1u);
    EXPECT_TRUE(st["panels"]["open"].empty());
    EXPECT_EQ(st["panels"]["all"].size(), 12u);
    EXPECT_GT(st["camera"]["freeArea"]["height"].get<double>(), 600);

    // Giving three of resource 4 adds a second entry to the HUD's list, which held one above; the
    // 3 in its text is this amount.
    EXPECT_TRUE(Ask(R"({"cmd":"dev_resource","index":4,"amount":3})")["ok"].get<bool>());
    EXPECT_TRUE(Ask(R"({"cmd":"tap_widget","path":"Canvas/HUD/Left/Quests"})")["ok"].get<bool>());
    st = Ask(R"({"cmd":"state"})");
    // Compared as a whole list, so any other panel left open fails the test as well.
    EXPECT_EQ(st["panels"]["open"], json::array({"quests"}));
    EXPECT_TRUE(st["panels"]["anyFullscreenPanelOpened"].get<bool>());
    ASSERT_EQ(st["hud"]["resources"].size(), 2u);
    EXPECT_EQ(st["hud"]["resources"][1]["id"], 4);
    EXPECT_EQ(st["hud"]["resources"][1]["text_value"], "3/12");
}

TEST_F(GameRunnerHud, CommandsRefuseWhatTheyCannotDo) {
    struct Case {
        const char* line;
        // In most cases this is the field's name in quotes, which pins down the field that was
        // refused and not just that something was.
        const char* error;  // part of the error text
    };
    // Some cases sit just past an edge, such as an index of -1 or a width of 0. The safe area from
    // x 500 with width 1000 has fields that each fit the 1080-wide screen, but it ends at 1500, so
    // it gets an error about the whole rectangle and not about one field.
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
    // Resource 2 was asked for with bad amounts; had one been taken, a second entry could show
    // here.
    EXPECT_EQ(st["hud"]["resources"].size(), 1u);
    // Still the full screen width, so no refused safe area was applied even in part.
    EXPECT_EQ(app.engine().app().safeArea.width, 1080);
}

TEST_F(GameRunnerHud, ANotchMovesTheHudAndLookAtPutsACellInTheFreeArea) {
    const double topBefore = Ask(R"({"cmd":"widget","path":"Canvas/HUD/Top/Coins"})")["screen_rect"]["y"];
    // Screen y grows upwards: the safe area ends at 100 + 1700 = 1800 of 1920, which leaves a
    // notch of 120 at the top. The counter has to come down by those 120; the 100 cut off at the
    // bottom does not matter to it.
    ASSERT_TRUE(Ask(R"({"cmd":"safe_area","x":0,"y":100,"width":1080,"height":1700})")["ok"].get<bool>());
    const double topAfter = Ask(R"({"cmd":"widget","path":"Canvas/HUD/Top/Coins"})")["screen_rect"]["y"];
    EXPECT_NEAR(topBefore - topAfter, 1920 - 1800, 1);  // below the notch by its height

    ASSERT_TRUE(Ask(R"({"cmd":"look_at_cell","index":1300})")["ok"].get<bool>());
    const json p = Ask(R"({"cmd":"cell_point","index":1300})");
    const json free = Ask(R"({"cmd":"state"})")["camera"]["freeArea"];
    // The cell goes to the middle of the free area in height, which need not be the middle of the
    // screen. Across, it is half of 1080.
    EXPECT_NEAR(p["y"].get<double>(), free["y"].get<double>() + free["height"].get<double>() / 2, 2);
    EXPECT_NEAR(p["x"].get<double>(), 540, 2);
}

// Two quick taps on the sea glide the island back into the middle of the free area; taps on a
// tile, slow taps and taps far apart leave the camera where the player put it.
TEST_F(GameRunnerHud, ADoubleTapOnTheSeaBringsTheIslandBack) {
    // The point holds only for the camera as it stands, so it is asked for anew before each tap
    // and each comparison.
    auto point = [&](int index) {
        const json p = Ask(R"({"cmd":"cell_point","index":)" + std::to_string(index) + "}");
        return std::pair{p["x"].get<double>(), p["y"].get<double>()};
    };
    // ASSERT_TRUE returns from the function it stands in, so a failed tap leaves only this lambda
    // and the loop goes on.
    auto tap = [&](std::pair<double, double> p) {
        ASSERT_TRUE(
            Ask(R"({"cmd":"tap","x":)" + std::to_string(p.first) + R"(,"y":)" + std::to_string(p.second) + "}")["ok"]
                .get<bool>());
    };
    constexpr int castle = 1275;
    struct Case {
        const char* what;
        int first, second;  // cells tapped: the castle, or sea three and four cells east of it
        double pause;       // seconds between the taps
        bool recentres;
    };
    // The two sea cases with a pause bracket the time allowed: 0.25 seconds still counts as a
    // double tap, a full second does not. The neighbouring cells do the same for distance, being
    // quick enough but too far apart.
    const Case cases[] = {
        {"two quick taps on the sea", castle + 3, castle + 3, 0, true},
        {"on neighbouring sea points", castle + 3, castle + 4, 0, false},  // farther than a finger's slip
        {"two quick taps on the castle", castle, castle, 0, false},
        {"a tile, then the sea", castle, castle + 3, 0, false},
        {"two taps a second apart", castle + 3, castle + 3, 1.0, false},
        {"two taps just within the time", castle + 3, castle + 3, 0.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so that none begins with the view its predecessor left.
        ASSERT_TRUE(Ask(R"({"cmd":"new_game","past_tutorial":true})")["ok"].get<bool>());
        Ask(R"({"cmd":"advance","seconds":0.5})");
        // The view moved by hand: the castle off to the left.
        ASSERT_TRUE(Ask(R"({"cmd":"look_at_cell","index":1278})")["ok"].get<bool>());
        Ask(R"({"cmd":"advance","seconds":0.2})");
        const auto before = point(castle);
        // Read as a starting value and compared by difference, so the check does not depend on
        // whether a new game resets the counter.
        const int taps = Ask(R"({"cmd":"state"})")["input"]["seaDoubleTaps"].get<int>();
        tap(point(c.first));
        if (c.pause > 0) Ask(R"({"cmd":"advance","seconds":)" + std::to_string(c.pause) + "}");
        tap(point(c.second));
        // Long enough for the glide to end before the castle is measured, and for an unwanted
        // glide to show.
        Ask(R"({"cmd":"advance","seconds":0.8})");
        const auto after = point(castle);
        const json st = Ask(R"({"cmd":"state"})");
        // The counter and the camera are checked separately: a double tap must be recognised and
        // must also move the view.
        EXPECT_EQ(st["input"]["seaDoubleTaps"].get<int>(), taps + (c.recentres ? 1 : 0));
        if (c.recentres) {
            const json free = st["camera"]["freeArea"];
            EXPECT_NEAR(after.first, 540, 2);
            EXPECT_NEAR(after.second, free["y"].get<double>() + free["height"].get<double>() / 2, 2);
        } else {
            // Held to half a pixel, tighter than the 2 allowed after a glide, because here the
            // view must not have moved at all.
            EXPECT_NEAR(after.first, before.first, 0.5);
            EXPECT_NEAR(after.second, before.second, 0.5);
        }
    }
}

// A long press goes where a player's finger can go: a cell off the screen (or under the dock) is
// first brought into view, and the press offers its tile from a point on the screen.
TEST(GameRunnerLongPress, ACellOffTheScreenIsBroughtIntoViewBeforeThePress) {
    // This test stands outside the fixture, so it makes the same preparations itself and puts the
    // static switches back in its last lines.
    eng::Log::SetStderrEnabled(false);
    eng::Random::Default().Seed(3);
    orvale::HeadlessApp app;
    orvale::Runner runner{app};
    RegisterGameScenes(app.engine());
    orvale::GameRunner::AddCommands(runner, app);
    auto ask = [&runner](const std::string& line) { return json::parse(runner.HandleLine(line)); };
    // Builds a tile on 1274 the way a player does: take the card, tap the cell, accept, with time
    // passing in between. The look at 1285 comes last, since it carries the built cell out past
    // the left edge.
    for (const char* line :
         {R"({"cmd":"new_game","past_tutorial":true})", R"({"cmd":"add_card","groupNr":0,"tileNr":0})",
          R"({"cmd":"advance","seconds":1.1})", R"({"cmd":"tap_widget","path":"Canvas/Dock/Content/Card0"})",
          R"({"cmd":"tap_cell","index":1274})", R"({"cmd":"advance","seconds":0.6})",
          R"({"cmd":"tap_widget","path":"Canvas/BuildButtons/Accept"})", R"({"cmd":"advance","seconds":1.5})",
          R"({"cmd":"look_at_cell","index":1285})"})
        ASSERT_TRUE(ask(line)["ok"].get<bool>()) << line;
    const json off = ask(R"({"cmd":"cell_point","index":1274})");
    // Without this the press could succeed with no camera movement, and the test would prove
    // nothing.
    ASSERT_LT(off["x"].get<double>(), 0) << "the built cell starts off the screen";

    const json a = ask(R"({"cmd":"long_press_cell","index":1274,"seconds":0.4})");
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    // The answer names the point that was pressed. It has to lie on the screen, from 0 up to but
    // not including the width and height.
    EXPECT_GE(a["x"].get<double>(), 0);
    EXPECT_LT(a["x"].get<double>(), app.engine().app().screenWidth);
    EXPECT_GE(a["y"].get<double>(), 0);
    EXPECT_LT(a["y"].get<double>(), app.engine().app().screenHeight);
    const json st = ask(R"({"cmd":"state"})");
    // Exactly one: bringing the cell into view must not count as a press of its own.
    EXPECT_EQ(st["input"]["longPressesCompleted"], 1);
    EXPECT_EQ(st["input"]["lastLongPressIndex"], 1274);
    // The open panel shows that the press landed on the built tile and not just somewhere on the
    // screen.
    EXPECT_TRUE(st["replacePanel"]["open"].get<bool>());

    // An index beyond the grid is answered with a refusal.
    const json none = ask(R"({"cmd":"long_press_cell","index":999999})");
    EXPECT_FALSE(none["ok"].get<bool>());
    UI_Tutorial::startPastTutorial = false;
    eng::Log::SetStderrEnabled(true);
}

}  // namespace
