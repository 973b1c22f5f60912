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
using nlohmann::json;

namespace {

// Gives each test an offscreen GL context and a folder of its own. The context belongs to the
// fixture and so outlives the ScriptedShots objects, which are local to the test bodies and are
// gone before it is released.
class ScriptedShotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx = eng::OffscreenContext::Create();
        // Skipping here also keeps the test body from running, but TearDown is still called, with
        // dir left empty.
        if (!ctx) GTEST_SKIP() << "no offscreen GL context";
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("orvale-shots-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        UI_Tutorial::startPastTutorial = false;
        // The path is empty when SetUp skipped before choosing a folder.
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Counts the pixels whose red, green and blue differences add up to more than 30; alpha is
    // left out. Differences of 10, 10 and 10 do not count, 11, 10 and 10 do. The loop stops at the
    // end of the shorter image, so a size mismatch is not reported here and the caller checks the
    // size itself.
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
    // The script waits after adding the card and again after choosing it, so the first picture
    // shows a settled scene and the later difference comes from placing the tile.
    std::istringstream choose(R"({"cmd":"new_game","past_tutorial":true}
{"cmd":"add_card","groupNr":0,"tileNr":0}
{"cmd":"advance","seconds":1.1}
{"cmd":"tap_widget","path":"Canvas/Dock/Content/Card0"}
{"cmd":"advance","seconds":0.6}
)");
    std::ostringstream answers;
    // The game keeps its state between calls to RunScript; splitting the script in two lets a
    // picture be taken in the middle.
    ASSERT_TRUE(shots.RunScript(choose, answers, error)) << error;
    eng::PixelImage before = shots.Capture();
    ASSERT_EQ(before.width, 270);
    ASSERT_EQ(before.height, 480);

    const std::string file = (dir / "placed.png").string();
    // The raw string is closed around the file name so the path can be joined in. The path goes
    // into the JSON unescaped, so it must hold no quotes or backslashes.
    std::istringstream place(R"({"cmd":"tap_cell","index":1226}
# the tile drops onto its cell
{"cmd":"advance","seconds":0.6}
{"cmd":"screenshot","file":")" +
                             file + R"("}
)");
    ASSERT_TRUE(shots.RunScript(place, answers, error)) << error;
    // Compared with the first picture, more than 270 * 480 / 50 = 2592 pixels, 2 percent of the
    // image, must have changed.
    eng::PixelImage after = shots.Capture();

    nlohmann::json state = nlohmann::json::parse(shots.Run(R"({"cmd":"state"})"));
    EXPECT_TRUE(state["controller"]["tileStanding"].get<bool>());
    // The tile, its glow and the build buttons came into the picture.
    EXPECT_GT(Differing(before, after), 270 * 480 / 50);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 1000u);
}

// A window wider than 3:4 shows the game as a column of a phone's shape (390 x 844) the window's
// height tall, between bars:
// the game inside is the one a phone-shaped screen of that height shows (the same layout, the same
// text size). A window no wider than 3:4 is all game.
TEST_F(ScriptedShotsTest, AWideWindowShowsTheGameAsAPhoneShapedColumnBetweenBars) {
    struct Case {
        int width, height;
        int columnX, columnWidth;
    };
    const Case cases[] = {
        {1600, 900, 592, 416},   // a desktop window
        {900, 900, 242, 416},    // a square one
        {1920, 1080, 710, 499},  // a full-HD screen
        {416, 900, 0, 416},      // already phone-shaped
        {675, 900, 0, 675},      // 3:4, a tablet upright
    };
    auto counters = [](orvale::ScriptedShots& shots) {
        const json a = json::parse(shots.Run(R"({"cmd":"widget","path":"Canvas/HUD/Top/Coins"})"));
        EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        return a["screen_rect"];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        orvale::ScriptedShots shots(c.width, c.height, 0);
        std::string error;
        ASSERT_TRUE(shots.Start(ORVALE_ASSET_DIR, orvale::StartScene::Game, error)) << error;
        shots.Run(R"({"cmd":"new_game","past_tutorial":true})");
        shots.Run(R"({"cmd":"advance","seconds":1})");
        // The counters stand where, and as large as, on a screen of the column's own size.
        orvale::ScriptedShots phone(c.columnWidth, c.height, 0);
        ASSERT_TRUE(phone.Start(ORVALE_ASSET_DIR, orvale::StartScene::Game, error)) << error;
        phone.Run(R"({"cmd":"new_game","past_tutorial":true})");
        phone.Run(R"({"cmd":"advance","seconds":1})");
        const json seen = counters(shots), expected = counters(phone);
        for (const char* k : {"x", "y", "width", "height"})
            EXPECT_NEAR(seen[k].get<double>(), expected[k].get<double>(), 0.5) << k;
        // The picture: bars beside the column, the game's sea inside it.
        const eng::PixelImage img = shots.Capture();
        ASSERT_EQ(img.width, c.width);
        auto isBar = [&](int x, int y) {
            const uint8_t* p = img.AtScreen(x, y);
            return std::abs(p[0] - 42) < 3 && std::abs(p[1] - 111) < 3 && std::abs(p[2] - 143) < 3;
        };
        for (int y : {10, c.height / 2, c.height - 10}) {
            if (c.columnX > 0) {
                EXPECT_TRUE(isBar(0, y));
                EXPECT_TRUE(isBar(c.columnX - 1, y));
                EXPECT_TRUE(isBar(c.width - 1, y));
            }
            EXPECT_FALSE(isBar(c.columnX + 1, y));
            EXPECT_FALSE(isBar(c.columnX + c.columnWidth - 2, y));
        }
    }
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
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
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
        // The command changes into the test's folder first, because the pictures are looked for
        // there by bare name, as are the two text files and final.png.
        const std::string cmd = "cd '" + dir.string() + "' && '" + exe +
                                "' --developer --size 270x480 --samples 0 --script '" + script +
                                "' --screenshot final.png >answers.txt 2>errors.txt";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "errors.txt").rdbuf();
        // A missing picture counts as 0 bytes, since file_size would throw; the check then fails
        // with the name and the loop goes on.
        for (const char* p : c.pictures) EXPECT_GT(fs::exists(dir / p) ? fs::file_size(dir / p) : 0u, 1000u) << p;
        EXPECT_TRUE(fs::exists(dir / "final.png"));
    }
    // Without a picture to end on, a script is refused before anything runs.
    EXPECT_NE(std::system(("'" + exe + "' --script x.jsonl >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
