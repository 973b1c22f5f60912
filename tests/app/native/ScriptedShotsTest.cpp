// Offscreen pictures of a scripted game: the runner's commands drive the game, the picture shows it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessApp.h"
#include "app/native/ScriptedShots.h"
#include "game/guidance/UI_Tutorial.h"
#include "platform/render/OffscreenContext.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;

namespace {

class ScriptedShotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx = eng::OffscreenContext::Create();
        if (!ctx) GTEST_SKIP() << "no offscreen GL context";
        dir = fs::temp_directory_path() / ("orvale-shots-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        UI_Tutorial::startPastTutorial = false;
        if (!dir.empty()) fs::remove_all(dir);
    }

    static int Differing(const eng::PixelImage& a, const eng::PixelImage& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
            if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                    std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                30)
                ++n;
        return n;
    }

    std::unique_ptr<eng::OffscreenContext> ctx;
    fs::path dir;
};

TEST_F(ScriptedShotsTest, ThePictureFollowsTheScriptedGame) {
    orvale::ScriptedShots shots(270, 480, 0);
    std::string error;
    ASSERT_TRUE(shots.Start(ORVALE_ASSET_DIR, orvale::StartScene::Game, error)) << error;
    std::istringstream choose(R"({"cmd":"new_game","past_tutorial":true}
{"cmd":"add_card","groupNr":0,"tileNr":0}
{"cmd":"advance","seconds":1.1}
{"cmd":"tap_widget","path":"Canvas/Dock/Content/Card0"}
{"cmd":"advance","seconds":0.6}
)");
    std::ostringstream answers;
    ASSERT_TRUE(shots.RunScript(choose, answers, error)) << error;
    eng::PixelImage before = shots.Capture();
    ASSERT_EQ(before.width, 270);
    ASSERT_EQ(before.height, 480);

    const std::string file = (dir / "placed.png").string();
    std::istringstream place(R"({"cmd":"tap_cell","index":1226}
# the tile drops onto its cell
{"cmd":"advance","seconds":0.6}
{"cmd":"screenshot","file":")" +
                             file + R"("}
)");
    ASSERT_TRUE(shots.RunScript(place, answers, error)) << error;
    eng::PixelImage after = shots.Capture();

    nlohmann::json state = nlohmann::json::parse(shots.Run(R"({"cmd":"state"})"));
    EXPECT_TRUE(state["controller"]["tileStanding"].get<bool>());
    // The tile, its glow and the build buttons came into the picture.
    EXPECT_GT(Differing(before, after), 270 * 480 / 50);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 1000u);
}

TEST_F(ScriptedShotsTest, AFailedCommandStopsTheScriptAndNamesItsLine) {
    orvale::ScriptedShots shots(120, 200, 0);
    std::string error;
    ASSERT_TRUE(shots.Start(ORVALE_ASSET_DIR, orvale::StartScene::Game, error)) << error;
    const std::string file = (dir / "never.png").string();
    std::istringstream script(
        "# a comment\n{\"cmd\":\"step\"}\n{\"cmd\":\"tap_widget\",\"path\":\"Canvas/Nowhere\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        file + "\"}\n");
    std::ostringstream answers;
    eng::Log::SetStderrEnabled(false);
    EXPECT_FALSE(shots.RunScript(script, answers, error));
    eng::Log::SetStderrEnabled(true);
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find("Canvas/Nowhere"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file));
}

// The scripts that make the pictures of the docs still play to the end and write every picture.
TEST_F(ScriptedShotsTest, TheScreenshotScriptsRunThroughTheGame) {
    const std::string exe = std::string(ORVALE_BINARY_DIR) + "/app/native/orvale";
    if (!fs::exists(exe)) GTEST_SKIP() << "orvale is not built";
    struct Case {
        const char* script;
        std::vector<const char*> pictures;
    };
    const std::vector<Case> cases = {
        {"placement.jsonl", {"native_card_chosen.png", "native_tile_placed.png", "native_tile_turned.png"}},
        {"island.jsonl", {"native_island.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script = std::string(ORVALE_SOURCE_DIR) + "/tests/app/native/shots/" + c.script;
        const std::string cmd = "cd '" + dir.string() + "' && '" + exe +
                                "' --developer --size 270x480 --samples 0 --script '" + script +
                                "' --screenshot final.png >answers.txt 2>errors.txt";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "errors.txt").rdbuf();
        for (const char* p : c.pictures) EXPECT_GT(fs::exists(dir / p) ? fs::file_size(dir / p) : 0u, 1000u) << p;
        EXPECT_TRUE(fs::exists(dir / "final.png"));
    }
    // Without a picture to end on, a script is refused before anything runs.
    EXPECT_NE(std::system(("'" + exe + "' --script x.jsonl >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
