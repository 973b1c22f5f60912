// The tutorial's pointing hand, at every step the screenshot script pictures, on a phone: its
// fingertip is on what the step asks the player to tap (on a board cell, on that cell alone, all
// through its tap), and its body covers no other control and none of the texts the step needs:
// the counters, the pack's title, the coin's amount.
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
#include "game/economy/DataContainer.h"
#include "game/groups/World_CoinPopup.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexMetrics.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using eng::UIRect;
using eng::Vec2;
using nlohmann::json;

constexpr int kWidth = 780, kHeight = 1688;

// A point of the hand's picture, `u` across and `v` up from its wrist end to its fingertip end
// (the picture points along -v): the fingertip is at (0.5, 6/128).
Vec2 OnPicture(const eng::GameObject* hand, float u, float v) {
    // The hand object is a holder and its first child is the picture. Working from the picture's
    // corners along its own edges keeps the result right when the picture is turned or scaled.
    // Here `v` 0 is the edge between the lower corners, and (0.5, 0.5) is the middle.
    const auto* pic = hand->children().front()->GetComponent<eng::RectTransform>();
    eng::Vec3 c[4];
    pic->GetWorldCorners(c);  // lower-left, upper-left, upper-right, lower-right
    const Vec2 ll{c[0].x, c[0].y}, ul{c[1].x, c[1].y}, lr{c[3].x, c[3].y};
    return ll + (lr - ll) * u + (ul - ll) * v;
}

const eng::Button* ButtonUnder(Vec2 p) {
    const eng::EventSystem* es = eng::EventSystem::current();
    // Without an event system the result is empty and the function returns null, the same as for a
    // point over nothing.
    const eng::RaycastResult hit = es ? es->Raycast(p) : eng::RaycastResult{};
    // A hit often lands on a label or image inside a button, so the search climbs to the nearest
    // Button above it. One that cannot be used counts as no button, and the climb stops there.
    for (const eng::GameObject* g = hit.gameObject; g; g = g->parent())
        if (const auto* b = g->GetComponent<eng::Button>()) return b->IsInteractable() ? b : nullptr;
    return nullptr;
}

// What shows of a widget on screen: a text's glyphs (its rectangle is often wider than its
// words), otherwise its rectangle.
UIRect Shown(const eng::GameObject* g) {
    const auto* rt = g->GetComponent<eng::RectTransform>();
    UIRect screen = rt->screenRect();
    const auto* text = g->GetComponent<eng::Text>();
    if (!text || text->glyphs().empty()) return screen;
    const UIRect local = rt->rect();
    // The limits start crossed over. If the text holds nothing but spaces they stay that way, and
    // the whole rectangle is returned below.
    float lo = 1e9f, hi = -1e9f;
    for (const eng::TextGlyph& gl : text->glyphs()) {
        if (gl.codepoint == U' ') continue;
        lo = std::min(lo, gl.x);
        hi = std::max(hi, gl.x + gl.advance);
    }
    if (hi < lo || local.width <= 0) return screen;
    // Glyph positions are in the text's local units and are scaled to the screen. With a local
    // rectangle from -100 to 100 shown 400 wide, k is 2, and glyphs from -50 to 50 give a strip
    // 200 wide that starts 100 from the left edge. The height is kept whole.
    const float k = screen.width / local.width;
    return {screen.x + (lo - local.x) * k, screen.y, (hi - lo) * k, screen.height};
}

bool Inside(const UIRect& r, Vec2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

class TutorialHand : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        // A fixed seed makes each run deal the same game, so the recorded script meets the same
        // cards and cells every time.
        eng::Random::Default().Seed(20240611);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
    }
    void TearDown() override {
        // This flag is static and outlives the app, so it is put back for the tests that run after
        // this one in the same process.
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    eng::GameObject* Find(const std::string& path) { return app.scene() ? app.scene()->Find(path) : nullptr; }

    void Play(const std::string& script) {
        // The script holds one JSON command per line. All but the screenshots go to the runner and
        // must succeed, as the later commands build on the state they leave.
        std::ifstream in(std::string(ORVALE_SOURCE_DIR) + "/tests/app/native/shots/tutorial/" + script);
        ASSERT_TRUE(in) << script;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const json cmd = json::parse(line);
            if (cmd["cmd"] == "screenshot") {
                SCOPED_TRACE(cmd["file"].get<std::string>());
                // Through one whole tap of the hand.
                for (int f = 0; f < 60; f += 6) {
                    // Ten checks, six frames apart, cover 60 frames of the hand's movement. The
                    // game moves on by those frames as well, before the script's next command
                    // runs.
                    app.Step(6);
                    CheckHands();
                }
                continue;
            }
            const json answer = json::parse(runner.HandleLine(line));
            ASSERT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
        }
    }

    void CheckHands() {
        UI_Tutorial& t = *UI_Tutorial::Instance();
        if (!t.LayerShown() || !t.Running()) return;
        const int step = t.tutNr;
        // What the step asks to tap: a widget, a cell or the coin.
        std::vector<eng::GameObject*> targets;
        int cell = -1;
        // Cards are created during play and have no fixed path, so the first one is taken from the
        // stack. An empty stack gives null, which the check on the targets reports.
        auto card0 = [] {
            UI_HexTiles_Stack_New* st = UI_HexTiles_Stack_New::Instance();
            return st && !st->cards.empty() ? st->cards[0]->gameObject() : nullptr;
        };
        // A step sets either `cell` or `targets`, and the checks below branch on which. Steps not
        // listed ask for no tap and leave the function here.
        switch (step) {
            case 1: targets = {Find("Canvas/Dock/Content/AddTiles")}; break;
            case 2: targets = {Find("Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main")}; break;
            case 3:
            case 6: targets = {card0()}; break;
            case 4: cell = UI_Tutorial::kFirstTileCell; break;
            case 7: cell = UI_Tutorial::kSecondTileCell; break;
            case 5:
            case 9: targets = {Find("Canvas/BuildButtons/Accept")}; break;
            case 8: targets = {Find("Canvas/BuildButtons/Left"), Find("Canvas/BuildButtons/Right")}; break;
            case 11:
                // With no coin out the list stays empty. That is reported further down, provided a
                // hand is showing.
                if (!DataContainer::Instance()->coinPopups.empty())
                    targets = {DataContainer::Instance()->coinPopups[0]->gameObject()};
                break;
            default: return;
        }
        // Texts the player reads at this step.
        std::vector<std::string> texts = {"Canvas/HUD/Top/Coins", "Canvas/HUD/Top/Crowns", "Canvas/HUD/Top/Gems"};
        if (step == 2)
            for (const char* part : {"Title", "Price", "Pack"})
                texts.push_back(std::string("Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main/") + part);
        std::vector<UIRect> textRects;
        // Runs parallel to `textRects`: both are filled together, so index i names the text of
        // rectangle i in a failure message.
        std::vector<std::string> textNames;
        for (const std::string& path : texts) {
            eng::GameObject* g = Find(path);
            // An object can be active and still invisible through the alpha of a group above it.
            // Such a text has nothing to cover and is left out.
            if (g && g->activeInHierarchy() && eng::CanvasGroup::InheritedAlpha(g) > 0.01f) {
                textRects.push_back(Shown(g));
                textNames.push_back(path);
            }
        }
        if (step == 11 && !targets.empty())
            if (eng::GameObject* label = targets[0]->Find("Visual/Label"); label && label->activeInHierarchy()) {
                textRects.push_back(Shown(label));
                textNames.push_back("the coin's amount");
            }

        for (eng::GameObject* hand :
             {t.img_hand_down, t.img_hand_right, t.img_hand_top, Find("Canvas/Tutorial/HandWorld")}) {
            ASSERT_NE(hand, nullptr);
            if (!hand->activeInHierarchy()) continue;
            // Counts hands that were really looked at, so the test cannot pass by skipping every
            // one of them.
            ++handsChecked;
            const Vec2 tip = OnPicture(hand, 0.5f, 6.0f / 128);
            if (cell >= 0) {
                // On the cell, nearer its middle than any other cell's, all through the tap.
                const eng::Camera* cam = eng::Camera::main();
                HexGrid& grid = *HexGrid::Instance();
                const eng::Vec3 w = grid.GetCell(cell)->transform().position();
                const eng::Vec3 c = cam->WorldToScreenPoint(w);
                // The cell's inner radius in screen pixels, found by projecting a point that far
                // to the side of the middle. With 50 pixels, the fingertip may be up to 30 away.
                const float inner =
                    std::fabs(cam->WorldToScreenPoint(w + eng::Vec3{HexMetrics::innerRadius, 0, 0}).x - c.x);
                const float d = std::hypot(tip.x - c.x, tip.y - c.y);
                EXPECT_LT(d, inner * 0.6f) << "the fingertip is off cell " << cell;
                for (int k = 0; k < 6; ++k) {
                    const HexCell* n = grid.GetCell(grid.GetCell(cell)->indexes[size_t(k)]);
                    // A cell at the edge of the grid has no neighbour on some sides.
                    if (!n) continue;
                    const eng::Vec3 nc = cam->WorldToScreenPoint(n->transform().position());
                    EXPECT_LT(d, std::hypot(tip.x - nc.x, tip.y - nc.y)) << "nearer cell " << n->index;
                }
            } else {
                ASSERT_FALSE(targets.empty());
                // The holder is where the fingertip presses.
                const eng::Vec3 press = hand->GetComponent<eng::RectTransform>()->position();
                bool on = false;
                for (eng::GameObject* g : targets) {
                    ASSERT_NE(g, nullptr);
                    // Being on one of the targets is enough: on step 8 the hand may press either
                    // of the two turn buttons.
                    on = on || Inside(g->GetComponent<eng::RectTransform>()->screenRect(), {press.x, press.y});
                }
                EXPECT_TRUE(on) << hand->name << " presses off its target";
            }
            // The body: the picture's hand without its transparent sides.
            for (float u = 0.25f; u <= 0.76f; u += 0.125f)
                for (float v = 0.2f; v <= 0.96f; v += 0.075f) {
                    // The samples form a grid of 5 by 11 points. The fingertip end is left out by
                    // starting `v` at 0.2, and the loop limits lie a little above the last values,
                    // 0.75 and 0.95, so that float rounding does not drop a row.
                    const Vec2 p = OnPicture(hand, u, v);
                    if (const eng::Button* b = ButtonUnder(p)) {
                        bool target = false;
                        // The button found may be a child of the target or the target itself, so
                        // the whole chain above it is compared. On the steps that point at a cell
                        // there are no targets, and any button under the hand fails.
                        for (const eng::GameObject* g = b->gameObject(); g; g = g->parent())
                            for (eng::GameObject* tg : targets) target = target || g == tg;
                        EXPECT_TRUE(target) << hand->name << " covers " << b->gameObject()->Path();
                    }
                    // Over no other cell a tile could go on: the cell pointed at is the only one.
                    if (cell >= 0)
                        for (const HexCell* other : HexGrid::Instance()->cells) {
                            if (!other || other->index == cell || other->hexState != HexCell::canBuild) continue;
                            const eng::Camera* cam = eng::Camera::main();
                            const eng::Vec3 w = other->transform().position();
                            const eng::Vec3 c = cam->WorldToScreenPoint(w);
                            const float inner = std::fabs(
                                cam->WorldToScreenPoint(w + eng::Vec3{HexMetrics::innerRadius, 0, 0}).x - c.x);
                            // A sample inside the inner circle of another free cell would make it
                            // unclear which cell is meant. The corners outside that circle are not
                            // counted.
                            EXPECT_GT(std::hypot(p.x - c.x, p.y - c.y), inner)
                                << hand->name << " lies over cell " << other->index << " at step " << step;
                        }
                    for (size_t i = 0; i < textRects.size(); ++i)
                        EXPECT_FALSE(Inside(textRects[i], p))
                            << hand->name << " covers " << textNames[i] << " at step " << step;
                }
        }
    }

    // Declared before the runner, which is built on it, so it is constructed first and destroyed
    // last.
    orvale::HeadlessApp app{kWidth, kHeight};
    orvale::Runner runner{app};
    int handsChecked = 0;
};

TEST_F(TutorialHand, PointsAtEachStepsTargetAndCoversNothingElseThePlayerNeeds) {
    Play("steps.jsonl");
    // Each hand shown at a picture is counted up to ten times, once per sample, so more than 60
    // takes at least seven such showings.
    EXPECT_GT(handsChecked, 60) << "hands were checked at the steps that show one";
}

}  // namespace
