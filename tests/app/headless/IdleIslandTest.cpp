// Drawing on demand in the game: an island left alone is not drawn, while its saving and its coin
// popups' cycles go on; a tap, a drag of the camera, a popup appearing and a bird in view each
// make frames drawn. The frames are counted as a window draws them (the runner's "render" state).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/ambience/BirdController.h"
#include "game/ambience/BirdsSpawner.h"
#include "game/guidance/UI_Tutorial.h"
#include "platform/core/Engine.h"
#include "platform/core/Redraw.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

using eng::RedrawReason;
using nlohmann::json;

class IdleIsland : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(5);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
        // Eleven tiles round the castle, two groups closed (their coin popups offer coins).
        std::ifstream in(std::string(ORVALE_SOURCE_DIR) + "/tests/app/native/shots/island.jsonl");
        ASSERT_TRUE(in);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line.find("\"screenshot\"") != std::string::npos) continue;
            const json a = Ask(line);
            ASSERT_TRUE(a["ok"].get<bool>()) << line << ": " << a.dump();
        }
        ASSERT_GE(Ask(R"({"cmd":"state"})")["cells"].size(), 11u);
    }
    void TearDown() override {
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    json Ask(const std::string& line) { return json::parse(runner.HandleLine(line)); }
    const eng::Redraw& redraw() { return app.engine().redraw(); }
    // No bird comes by: the spawner is switched off and those in the air are put away.
    void NoBirds() {
        BirdsSpawner* s = BirdsSpawner::Instance();
        ASSERT_NE(s, nullptr);
        s->SetEnabled(false);
        for (BirdController* b : s->birds)
            if (b && b->movement) b->HideBird();
    }
    // Runs frames until one is left undrawn (at most `seconds`); false if every one was drawn.
    bool UntilStill(double seconds = 10) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            app.Step(1);
            if (!redraw().drawThisFrame()) return true;
        }
        return false;
    }
    int DrawnIn(int frames) {
        const uint64_t before = redraw().framesDrawn();
        app.Step(frames);
        return int(redraw().framesDrawn() - before);
    }

    orvale::HeadlessApp app;
    orvale::Runner runner{app};
};

TEST_F(IdleIsland, LeftAloneItIsNotDrawnWhileItSavesAndItsPopupsCycle) {
    NoBirds();
    // The popups are tapped, so they run their production cycles while the island is left alone.
    json st = Ask(R"({"cmd":"state"})");
    ASSERT_GE(st["coinPopups"].size(), 1u);
    for (size_t i = 0; i < st["coinPopups"].size(); ++i)
        if (st["coinPopups"][i]["shown"].get<bool>()) Ask(R"({"cmd":"tap_popup","index":)" + std::to_string(i) + "}");
    ASSERT_TRUE(UntilStill()) << Ask(R"({"cmd":"state"})")["render"].dump();

    const int savesBefore = Ask(R"({"cmd":"state"})")["save"]["saveCount"].get<int>();
    const uint64_t drawnBefore = redraw().framesDrawn(), skippedBefore = redraw().framesSkipped();
    std::vector<uint64_t> reasonsBefore;
    for (int i = 0; i < eng::Redraw::kReasons; ++i) reasonsBefore.push_back(redraw().drawnFor(RedrawReason(i)));
    int popupChanges = 0, longestStill = 0, still = 0;
    std::string popups = Ask(R"({"cmd":"state"})")["coinPopups"].dump();
    for (int second = 0; second < 65; ++second) {
        for (int f = 0; f < 60; ++f) {
            app.Step(1);
            still = redraw().drawThisFrame() ? 0 : still + 1;
            longestStill = std::max(longestStill, still);
        }
        std::string now;
        const json now_st = Ask(R"({"cmd":"state"})");
        for (const json& p : now_st["coinPopups"]) now += p["state"].dump() + p["shown"].dump();
        if (now != popups) ++popupChanges;
        popups = now;
    }
    const json st2 = Ask(R"({"cmd":"state"})");
    // The game's own life went on: the autosave every 30 s and the popups' cycles.
    EXPECT_GE(st2["save"]["saveCount"].get<int>(), savesBefore + 2);
    EXPECT_GT(popupChanges, 0);
    // ... while nearly nothing was drawn: long stretches of no frame at all, and every drawn frame
    // asked for by something that changed on the screen.
    const uint64_t drawn = redraw().framesDrawn() - drawnBefore, skipped = redraw().framesSkipped() - skippedBefore;
    EXPECT_GT(skipped, 0u);
    std::string asked;
    for (int i = 0; i < eng::Redraw::kReasons; ++i)
        if (uint64_t n = redraw().drawnFor(RedrawReason(i)) - reasonsBefore[size_t(i)])
            asked += std::string(" ") + eng::RedrawReasonName(RedrawReason(i)) + " " + std::to_string(n);
    EXPECT_LT(drawn, skipped / 10) << "drawn for:" << asked;
    EXPECT_GE(longestStill, 8 * 60);
    for (RedrawReason r :
         {RedrawReason::Input, RedrawReason::Camera, RedrawReason::Birds, RedrawReason::Screen, RedrawReason::Scene})
        EXPECT_EQ(redraw().drawnFor(r), reasonsBefore[size_t(r)]) << eng::RedrawReasonName(r);
}

TEST_F(IdleIsland, ATapADragAPopupAndABirdEachMakeFramesDrawn) {
    NoBirds();
    ASSERT_TRUE(UntilStill());
    struct Case {
        const char* name;
        RedrawReason reason;
        std::function<void()> act;  // leaves the island to settle again
    };
    const std::vector<Case> cases = {
        {"a tap on the sea", RedrawReason::Input, [&] { Ask(R"({"cmd":"tap","x":540,"y":1200})"); }},
        {"a drag of the camera", RedrawReason::Camera,
         [&] {
             Ask(R"({"cmd":"press","x":540,"y":900})");
             for (int y = 900; y >= 700; y -= 20) Ask(R"({"cmd":"move","x":540,"y":)" + std::to_string(y) + "}");
             Ask(R"({"cmd":"release","x":540,"y":700})");
         }},
        {"a bird sent across the view", RedrawReason::Birds,
         [&] { ASSERT_TRUE(Ask(R"({"cmd":"ambience_spawn"})")["started"].get<int>() > 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(UntilStill(40));
        const uint64_t before = redraw().drawnFor(c.reason);
        c.act();
        EXPECT_GT(DrawnIn(30), 0);
        EXPECT_GT(redraw().drawnFor(c.reason), before);
    }
    // A coin popup paid goes on producing undrawn, and is drawn as it comes back at the cycle's end.
    ASSERT_TRUE(UntilStill(40));
    json pops = Ask(R"({"cmd":"state"})")["coinPopups"];
    int tapped = -1;
    for (size_t i = 0; i < pops.size() && tapped < 0; ++i)
        if (pops[i]["shown"].get<bool>()) {
            ASSERT_TRUE(Ask(R"({"cmd":"tap_popup","index":)" + std::to_string(i) + "}")["ok"].get<bool>());
            tapped = int(i);
        }
    ASSERT_GE(tapped, 0) << pops.dump();
    ASSERT_TRUE(UntilStill(40));
    const uint64_t appearing = redraw().framesDrawn();
    bool back = false;
    for (int s = 0; s < 120 && !back; ++s) {
        app.Step(30);
        back = Ask(R"({"cmd":"state"})")["coinPopups"][size_t(tapped)]["shown"].get<bool>();
    }
    ASSERT_TRUE(back);
    app.Step(30);
    EXPECT_GT(redraw().framesDrawn(), appearing);

    // A bird in view is drawn at the birds' steady pace across, not every frame.
    ASSERT_TRUE(UntilStill(40));
    ASSERT_TRUE(Ask(R"({"cmd":"ambience_spawn"})")["started"].get<int>() > 0);
    const uint64_t birds = redraw().drawnFor(RedrawReason::Birds), all = redraw().framesDrawn();
    app.Step(240);
    const uint64_t forBirds = redraw().drawnFor(RedrawReason::Birds) - birds;
    EXPECT_GE(forBirds, 40u) << "a bird takes seconds to cross the view";
    EXPECT_LE(redraw().framesDrawn() - all, uint64_t(4 * eng::Redraw::kBirdsFrameRate) + 8);
}

}  // namespace
