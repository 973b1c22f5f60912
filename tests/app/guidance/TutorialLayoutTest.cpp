// The tutorial's text box, on phones of two shapes, at every step the screenshot scripts picture:
// it covers no hand, nothing a hand points at, no part of the heads-up display that shows, and
// on the board's steps none of the island's tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexMetrics.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

using eng::UIRect;
using nlohmann::json;

// Both comparisons are strict, so rectangles that merely touch do not overlap: for 0 to 10 and 10
// to 20, the test is 10 > 10.
bool Overlap(const UIRect& a, const UIRect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
}

// Whether a disc reaches into a rectangle.
bool Overlap(const UIRect& r, eng::Vec2 c, float radius) {
    // Clamping the centre gives the nearest point of the rectangle, and the centre itself if it
    // lies inside. For a rectangle from 0 to 10 both ways and a centre at (13, 14), the distances
    // are 3 and 4, so a radius of 5 just touches and does not count.
    const float dx = c.x - std::clamp(c.x, r.x, r.xMax()), dy = c.y - std::clamp(c.y, r.y, r.yMax());
    return dx * dx + dy * dy < radius * radius;
}

std::string Describe(const UIRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " + std::to_string(int(r.width)) +
           "x" + std::to_string(int(r.height));
}

// The screen in pixels, used as the test parameter: each test below runs once for every size.
struct Size {
    int width, height;
};

class TutorialLayout : public ::testing::TestWithParam<Size> {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        // The seed is fixed so that the recorded script finds the same cards and board on each run
        // and at each screen size.
        eng::Random::Default().Seed(20240611);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
    }
    void TearDown() override {
        // The flag is static and would otherwise carry a script's choice into the next test of the
        // process.
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }

    eng::GameObject* Find(const std::string& path) { return app.scene() ? app.scene()->Find(path) : nullptr; }
    // Returns false for an object that is missing, inactive or without a rectangle. Use `out`
    // after true alone.
    bool ScreenRectOf(const std::string& path, UIRect& out) {
        eng::GameObject* g = Find(path);
        auto* rt = g ? g->GetComponent<eng::RectTransform>() : nullptr;
        return rt && g->activeInHierarchy() && rt->GetScreenRect(out);
    }

    // Plays a screenshot script; at each picture, checks the text box.
    void Play(const std::string& script) {
        std::ifstream in(std::string(ORVALE_SOURCE_DIR) + "/tests/app/native/shots/tutorial/" + script);
        ASSERT_TRUE(in) << script;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const json cmd = json::parse(line);
            if (cmd["cmd"] == "screenshot") {
                SCOPED_TRACE(cmd["file"].get<std::string>());
                CheckTextBox();
                // Counts the pictures reached, which the tests compare with the number in the
                // script. A picture that shows no text box is counted too.
                ++checked;
                continue;
            }
            const json answer = json::parse(runner.HandleLine(line));
            // A failed command ends the script here, since the steps after it would be checked in
            // the wrong state.
            ASSERT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
        }
    }

    // Takes the box as it stands now and compares it in turn with the screen's top and bottom, the
    // hands, the step's targets, the island's tiles and the HUD. It advances no time, so what
    // moves is given a margin instead.
    void CheckTextBox() {
        UI_Tutorial& t = *UI_Tutorial::Instance();
        if (!t.LayerShown() || !t.rect_textArea || !t.rect_textArea->gameObject()->activeInHierarchy()) return;
        const UIRect box = t.rect_textArea->screenRect();
        const std::string at = " (box " + Describe(box) + ")";
        const Size s = GetParam();
        EXPECT_GE(box.y, 0) << at;
        EXPECT_LE(box.yMax(), float(s.height)) << at;

        // Every hand showing, at any point of its tap.
        const std::vector<eng::GameObject*> hands = {t.img_hand_down, t.img_hand_right, t.img_hand_top,
                                                     Find("Canvas/Tutorial/HandWorld")};
        for (eng::GameObject* hand : hands) {
            ASSERT_NE(hand, nullptr) << "a tutorial hand is missing from the scene";
            if (!hand->activeInHierarchy()) continue;
            ++handsChecked;
            UIRect r;
            ASSERT_TRUE(hand->children().front()->GetComponent<eng::RectTransform>()->GetScreenRect(r));
            // The hand's movement, 34 units for a picture 190 high, scaled to the size on screen:
            // a picture 380 pixels high gives 68. Widening the rectangle by that much on all sides
            // covers the whole tap without playing it.
            const float stroke = 34 * r.height / 190;
            EXPECT_FALSE(Overlap(box, {r.x - stroke, r.y - stroke, r.width + 2 * stroke, r.height + 2 * stroke}))
                << hand->name << " " << Describe(r) << at;
        }

        // What the step asks the player to tap.
        std::vector<std::string> targets;
        int cell = -1;
        bool popup = false;
        // The two tutorials number their steps separately, so this decides which counter is read
        // and which targets apply.
        const bool bank = !t.Running() && t.bankTutorialDone == 0;
        const int step = bank ? t.bankTutNr : t.tutNr;
        auto card0 = [] {
            UI_HexTiles_Stack_New* st = UI_HexTiles_Stack_New::Instance();
            // The placeholder matches no object, so an empty stack fails at the lookup below with
            // this path in the message.
            return st && !st->cards.empty() ? st->cards[0]->gameObject()->Path() : std::string("?");
        };
        if (bank) {
            const char* banks[] = {"Canvas/Dock/Content/AddTiles", "Canvas/AddCardsPanel/Sheet/List/TabSpecial",
                                   "Canvas/AddCardsPanel/Sheet/List/PageSpecial/Content/Special13/Main"};
            // The clamp keeps the index within the three entries.
            targets.push_back(banks[std::clamp(step, 0, 2)]);
        } else {
            // A step without a target falls through, and the box is still checked against the
            // tiles and the HUD.
            switch (step) {
                case 1: targets = {"Canvas/Dock/Content/AddTiles"}; break;
                case 2: targets = {"Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main"}; break;
                case 3:
                case 6: targets = {card0()}; break;
                case 4: cell = UI_Tutorial::kFirstTileCell; break;
                case 7: cell = UI_Tutorial::kSecondTileCell; break;
                case 5:
                case 9: targets = {"Canvas/BuildButtons/Accept"}; break;
                case 8: targets = {"Canvas/BuildButtons/Left", "Canvas/BuildButtons/Right"}; break;
                case 11: popup = true; break;
                default: break;
            }
        }
        for (const std::string& path : targets) {
            UIRect r;
            // The target has to be on screen at this moment. A hidden one fails here, as there
            // would be nothing to tap.
            ASSERT_TRUE(ScreenRectOf(path, r)) << path;
            EXPECT_FALSE(Overlap(box, r)) << path << " " << Describe(r) << at;
        }
        const eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        HexGrid& grid = *HexGrid::Instance();
        // A cell's size on the screen: its inner circle.
        auto radius = [&](const HexCell* c) {
            // The radius is measured on the screen for each cell, since what a world distance
            // amounts to in pixels depends on the camera.
            const eng::Vec3 p = c->transform().position();
            return std::fabs(cam->WorldToScreenPoint(p + eng::Vec3{HexMetrics::innerRadius, 0, 0}).x -
                             cam->WorldToScreenPoint(p).x);
        };
        if (cell >= 0) {
            eng::Vec2 p;
            ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(cell, p));
            EXPECT_FALSE(Overlap(box, p, radius(grid.GetCell(cell)))) << "cell " << cell << at;
        }
        if (popup) {
            eng::Vec2 p;
            ASSERT_TRUE(orvale::GameRunner::CoinPopupScreenPoint(0, p));
            // The popup is treated as a disc as large as the castle's cell on the screen.
            EXPECT_FALSE(Overlap(box, p, radius(grid.GetCell(HexGrid::kCastleCellIndex)))) << "coin popup" << at;
        }

        // The island, unless the shop is over it.
        const UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
        if (!(shop && shop->panelOpened)) {
            for (const HexCell* c : grid.cells) {
                // Empty slots of the grid and cells without a built tile may lie under the box.
                if (!c || c->hexState != HexCell::builded) continue;
                const eng::Vec3 p = cam->WorldToScreenPoint(c->transform().position());
                EXPECT_FALSE(Overlap(box, {p.x, p.y}, radius(c))) << "tile " << c->index << at;
            }
        }

        // The heads-up display, as far as it shows. Every part is in the scene (a part renamed or
        // moved must not drop out of the check); a part hidden at this step is not in the way.
        const UI_Panel_HUD* hud = UI_Panel_HUD::Instance();
        // At alpha 0 the parts can still be active objects while nothing of them shows, so the
        // group's alpha is tested before the parts. An open shop lifts this check as it does the
        // island's.
        if (hud && hud->cg && hud->cg->alpha > 0 && !(shop && shop->panelOpened)) {
            for (const char* path :
                 {"Canvas/HUD/Top/Coins", "Canvas/HUD/Top/Crowns", "Canvas/HUD/Top/Gems", "Canvas/HUD/Top/Settings",
                  "Canvas/HUD/Row/View/Content/Resource0", "Canvas/HUD/Left/Quests", "Canvas/HUD/Left/Quests/QuestLine",
                  "Canvas/HUD/Left/X2", "Canvas/HUD/Left/X2Income", "Canvas/HUD/Right/Shop", "Canvas/HUD/Right/AD"}) {
                eng::GameObject* part = Find(path);
                ASSERT_NE(part, nullptr) << "no " << path << " in the scene";
                if (!part->activeInHierarchy()) continue;
                UIRect r;
                ASSERT_TRUE(ScreenRectOf(path, r)) << path << " shows but has no screen rectangle";
                EXPECT_FALSE(Overlap(box, r)) << path << " " << Describe(r) << at;
                ++hudPartsChecked;
            }
        }
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can be used in a
    // member initializer. The app has to stay ahead of the runner that refers to it.
    orvale::HeadlessApp app{GetParam().width, GetParam().height};
    orvale::Runner runner{app};
    int checked = 0;
    int handsChecked = 0;     // hands showing beside the box
    int hudPartsChecked = 0;  // parts of the heads-up display the box was checked against
};

TEST_P(TutorialLayout, TheTextBoxLeavesTheStepsTargetsAndTheHudInSight) {
    Play("steps.jsonl");
    // The number is that of the screenshot commands in the script and changes with them. It also
    // catches a script that stopped early.
    EXPECT_EQ(checked, 14);  // every picture of the script was checked
    // The two counters show that hands and HUD parts were really compared, since both checks skip
    // what is hidden.
    EXPECT_GT(handsChecked, 0);
    EXPECT_GT(hudPartsChecked, 0);
}

TEST_P(TutorialLayout, TheBankTutorialsTextBoxLeavesItsTargetsAndTheHudInSight) {
    Play("bank.jsonl");
    // One picture for each of the three bank steps.
    EXPECT_EQ(checked, 3);
    EXPECT_GT(handsChecked, 0);
    EXPECT_GT(hudPartsChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, TutorialLayout, ::testing::Values(Size{780, 1688}, Size{1080, 1920}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             // The name becomes part of the test's name, for example 780x1688.
                             // GoogleTest accepts letters, digits and underscores there, and each
                             // name must be unique.
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
