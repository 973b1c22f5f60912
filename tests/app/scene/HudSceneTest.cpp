// The HUD, the panels and the camera framing in the real game scene, played through taps at
// screen points.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/scene/BoardViewAids.h"
#include "app/scene/CameraFraming.h"
#include "app/scene/GameSceneViews.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/hex/HexMetrics.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/ui/UI_Windows.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// FramingTest does not derive from GameSceneTest and so cannot use the fixture's helper of the
// same name. Without an event system nothing counts as covered.
bool UnderInterface(eng::Vec2 p) {
    eng::EventSystem* es = eng::EventSystem::current();
    return es && es->IsPointerOverUI(p);
}

// Builds the state anew on each call, so a test must ask again after every action; a json value
// kept from before does not follow the game.
nlohmann::json Hud() { return orvale::GameRunner::HudState(); }

std::vector<std::string> OpenPanels() { return Hud()["panels"]["open"].get<std::vector<std::string>>(); }

// Where the camera shows a board point now.
eng::Vec2 Screen(eng::Vec3 p) {
    eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
}

}  // namespace

// Walks the coin counter over its cap and back: 29 + 120 = 149 is not full, one more makes 150 of
// 150 and is full, and taking one away clears it again. Being full thus means reaching the cap,
// not passing it.
TEST_F(GameSceneTest, CountersShowTheEconomyAndTheCapTurnsTheCoinsRed) {
    const std::string coins = "Canvas/HUD/Top/Coins/Text";
    EXPECT_EQ(drv.TextOf(coins), "<sprite=6> 29<color=#2AC566></color>/150<color=#2AC566></color>");
    EXPECT_EQ(drv.TextOf("Canvas/HUD/Top/Gems/Text"), "<sprite=14> 10");
    EXPECT_EQ(drv.TextOf("Canvas/HUD/Top/Crowns/Text"), "<sprite=10> 0");
    EXPECT_FALSE(Hud()["hud"]["coins"]["full"].get<bool>());
    data().AddCoins(int32_t(120));  // 149 of 150
    EXPECT_FALSE(Hud()["hud"]["coins"]["full"].get<bool>());
    data().AddCoins(int32_t(1));
    EXPECT_EQ(drv.TextOf(coins), "<sprite=6> 150<color=#2AC566></color>/150<color=#2AC566></color>");
    EXPECT_TRUE(Hud()["hud"]["coins"]["full"].get<bool>());
    const eng::Color red = UI_Panel_HUD::Instance()->color_coins_full;
    EXPECT_EQ(UI_Panel_HUD::Instance()->text_coins->color.r, red.r);
    data().RemoveCoins(int32_t(1));
    EXPECT_FALSE(Hud()["hud"]["coins"]["full"].get<bool>());
    // Long amounts shrink to stay inside their counter, and grow back.
    eng::Text* t = UI_Panel_HUD::Instance()->text_coins;
    const float base = t->fontSize;
    // The cap goes up before the coins do, so the 1.25e33 added next stays well below it and the
    // counter has two long numbers to fit.
    data().coins_max = 2.5e35;
    data().AddCoins(1.25e33);
    // The text changes at once, but the font size is only checked after a frame has run.
    app.Step(1);
    EXPECT_LT(t->fontSize, base);
    EXPECT_LE(t->preferredWidth(), t->rectTransform()->rect().width + 0.5f);
    // The fields are written directly, then one coin goes through AddCoins, the call that was seen
    // above to refresh the text. The counter ends at 6 of 150, short enough for the original size.
    data().coins = 5;
    data().coins_max = 150;
    data().AddCoins(int32_t(1));
    app.Step(1);
    EXPECT_EQ(t->fontSize, base);
}

// Each button goes through the same round: open, check that the board and the HUD are out of
// reach, close, and check that nothing is left open. The cases share one scene, so a panel that
// stayed open would spoil the next round.
TEST_F(GameSceneTest, HudButtonsOpenTheirPanelsWhichKeepTheBoardFromTouches) {
    struct Case {
        const char* button;
        const char* panel;
        const char* object;
    };
    const Case cases[] = {
        {"Canvas/HUD/Left/Quests", "quests", "Quests"},           {"Canvas/HUD/Right/AD", "ad", "AD"},
        {"Canvas/Dock/Content/AddTiles", "addCards", "AddCards"}, {"Canvas/HUD/Right/Shop", "shop", "Shop"},
        {"Canvas/HUD/Top/Settings", "settings", "Settings"},      {"Canvas/HUD/Left/X2", "x2_ads", "X2"},
    };
    // A new game hides the shop, settings and doubled-income buttons until a level is collected.
    EXPECT_FALSE(Hud()["hud"]["buttons"]["shop"].get<bool>());
    // TapWidget reports failure for a hidden button, which is what shows that it cannot be used
    // yet.
    EXPECT_FALSE(drv.TapWidget("Canvas/HUD/Right/Shop"));
    UI_Panel_HUD::Instance()->ShowAllButtons2();
    AddCards(0, 0, 1);
    // A chosen card makes the board ready to take a tile. Without it the tap on a cell further
    // down would do nothing even if it got past the background.
    ASSERT_TRUE(TapCard(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(drv.TapWidget(c.button)) << drv.lastError();
        // Comparing the whole list also proves that no other panel opened along with this one.
        EXPECT_EQ(OpenPanels(), std::vector<std::string>{c.panel});
        EXPECT_TRUE(Hud()["panels"]["anyFullscreenPanelOpened"].get<bool>());
        // The background takes the taps meant for the board and the HUD.
        eng::Vec2 p;
        ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(CastleNeighbour(5), p));
        drv.Tap(p);
        app.Advance(0.5);
        // Half a second is the time PlaceOn gives a tile to stand, so a tap that leaked through
        // would have shown by now.
        EXPECT_FALSE(builder().placedTileMode);
        // The quests button is still there but covered, so the tap on it has to fail too.
        EXPECT_FALSE(drv.TapWidget("Canvas/HUD/Left/Quests"));
        // The tile shop has its own sheet; the other panels are the manager's cards.
        const std::string close = std::string(c.object) == "AddCards"
                                      ? std::string("Canvas/AddCardsPanel/Sheet/Close")
                                      : std::string("Canvas/Windows/") + c.object + "/Card/Close";
        ASSERT_TRUE(drv.TapWidget(close)) << drv.lastError();
        app.Advance(0.5);
        EXPECT_EQ(OpenPanels(), std::vector<std::string>{c.panel});  // the hide takes a second
        // 0.5 s and 0.6 s make 1.1 s since the close button was tapped, just past the one-second
        // hide.
        app.Advance(0.6);
        EXPECT_TRUE(OpenPanels().empty());
        EXPECT_FALSE(Hud()["panels"]["backgroundBlocks"].get<bool>());
    }
}

TEST_F(GameSceneTest, AFullResourceLabelOpensTheLevelUpPanel) {
    const std::string label = "Canvas/HUD/Row/View/Content/Resource0";
    app.Advance(1.1);  // the splash fades out first
    ASSERT_TRUE(drv.TapWidget(label)) << drv.lastError();
    EXPECT_TRUE(OpenPanels().empty());  // 0 of 12: nothing to take
    data().AddResource(0, 12);
    const nlohmann::json r = Hud()["hud"]["resources"][0];
    EXPECT_EQ(r["text_value"], "12/12");
    EXPECT_TRUE(r["active"].get<bool>());
    ASSERT_TRUE(drv.TapWidget(label)) << drv.lastError();
    EXPECT_EQ(OpenPanels(), std::vector<std::string>{"lvlUp"});
    EXPECT_EQ(UI_Panel_LevelUp::Instance()->reward, 4);
}

TEST_F(GameSceneTest, LabelsOfNewTypesJoinTheRowAfterASecond) {
    EXPECT_EQ(Hud()["hud"]["resources"].size(), 1u);
    // The type is marked as unlocked first, then the HUD is asked for its label.
    data().buildingsUnlocked[3] = 1;
    UI_Panel_HUD::Instance()->AddOrUpdateResourceTxt(3);
    const nlohmann::json rs = Hud()["hud"]["resources"];
    ASSERT_EQ(rs.size(), 2u);
    // Labels take the next free place in the row: type 3 stands second, so a place in the row must
    // not be taken for a type's id.
    EXPECT_EQ(rs[1]["id"], 3);
    eng::Vec2 at;
    EXPECT_TRUE(drv.WidgetCenter(rs[1]["path"].get<std::string>(), at));
}

// ---- the camera ----

namespace {

// The screen box a board box covers (x, z at sea level).
eng::UIRect ScreenBox(eng::Vec3 lo, eng::Vec3 hi) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const eng::Vec3 c :
         {eng::Vec3{lo.x, 0, lo.z}, eng::Vec3{hi.x, 0, lo.z}, eng::Vec3{lo.x, 0, hi.z}, eng::Vec3{hi.x, 0, hi.z}}) {
        const eng::Vec2 s = Screen(c);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A cell with its six neighbours, edge to edge.
eng::UIRect Neighbourhood(const HexCell& c) {
    const eng::Vec3 p = c.transform().position();
    const eng::Vec3 r{HexMetrics::cellPitchX + HexMetrics::innerRadius, 0,
                      HexMetrics::rowPitchZ + HexMetrics::outerRadius};
    return ScreenBox(p - r, p + r);
}

// Every built tile (and the one about to go down), edge to edge.
eng::UIRect IslandBox(const HexCell* extra = nullptr) {
    eng::Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (HexCell* c : HexGrid::Instance()->cells)
        if (c && (c->hexState == HexCell::builded || c == extra)) {
            const eng::Vec3 p = c->transform().position();
            lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        }
    const eng::Vec3 t{HexMetrics::innerRadius, 0, HexMetrics::outerRadius};
    return ScreenBox(lo - t, hi + t);
}

constexpr float kPixel = 1.5f;  // rounding of the glide's last frame

bool InsideX(const eng::UIRect& a, const eng::UIRect& band) {
    return a.x >= band.x - kPixel && a.x + a.width <= band.x + band.width + kPixel;
}
bool InsideY(const eng::UIRect& a, const eng::UIRect& band) {
    return a.y >= band.y - kPixel && a.y + a.height <= band.y + band.height + kPixel;
}
// A side of `a` lies on a side of the band.
bool TouchesX(const eng::UIRect& a, const eng::UIRect& band) {
    return std::fabs(a.x - band.x) < kPixel || std::fabs(a.x + a.width - band.x - band.width) < kPixel;
}
bool TouchesY(const eng::UIRect& a, const eng::UIRect& band) {
    return std::fabs(a.y - band.y) < kPixel || std::fabs(a.y + a.height - band.y - band.height) < kPixel;
}

eng::Vec3 CameraPosition() { return eng::Camera::main()->transform().position(); }

// Moves the camera at once so the board point shows at the screen point `at`, as a drag would.
void PutAt(eng::Vec3 boardPoint, eng::Vec2 at) {
    eng::Vec3 hit;
    ASSERT_TRUE(eng::Camera::main()->ScreenToBoard(at, hit));
    eng::Transform& t = eng::Camera::main()->transform();
    t.SetPosition(t.position() + eng::Vec3{boardPoint.x - hit.x, 0, boardPoint.z - hit.z});
}

// Loads the game scene on a given screen. The six parameters are the screen's width and height,
// then the safe area's x, y, width and height, all in pixels. It has its own SetUp because the
// screen must be set before the scene loads, which GameSceneTest::SetUp leaves no room for.
class FramingTest : public ::testing::TestWithParam<std::array<int, 6>> {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(20240611);
        const auto& s = GetParam();
        app.SetScreenSize(s[0], s[1]);
        app.engine().app().safeArea = {float(s[2]), float(s[3]), float(s[4]), float(s[5])};
        UI_Tutorial::startPastTutorial = true;  // a game past its first-run tutorial
        RegisterGameScenes(app.engine());
        app.LoadScene(1);
        app.Advance(0.1);
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is put back for whichever test runs next
        // in the process.
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    HexCell& cell(int i) { return *HexGrid::Instance()->cells[size_t(i)]; }

    orvale::HeadlessApp app;
    orvale::TestDriver drv{app};
};

}  // namespace

// A dozen tiles round the castle, each on the buildable cell nearest to it. Each tapped cell and its
// neighbours end inside the free area the build buttons leave, and so does the island wherever it
// fits with them; the view moves only when it must, and then no farther than to the area's edge. An
// accept moves nothing, and the island stays in the (larger) free area after it.
TEST_P(FramingTest, APlacedTileShowsWithItsNeighboursAndTheIslandStaysInTheFreeArea) {
    CameraFraming& f = *CameraFraming::Instance();
    UI_HexTiles_Stack_New& stack = *UI_HexTiles_Stack_New::Instance();
    for (int i = 0; i < 12; ++i) stack.AddNewCard(0, 0, -1, -1, false);
    stack.UpdateCardsInDock();
    app.Advance(1.1);
    ASSERT_TRUE(drv.TapWidget(stack.cards[0]->gameObject()->Path()));
    // The castle starts in the middle of the free area.
    {
        const eng::UIRect free = f.FreeArea();
        const eng::Vec2 c = Screen(cell(HexTilesBuilder::kCastleCellIndex).transform().position());
        EXPECT_NEAR(c.y, free.y + free.height / 2, 2);
    }
    int moved = 0, still = 0, islandChecks = 0;
    for (int placed = 0; placed < 12; ++placed) {
        SCOPED_TRACE(placed);
        int target = -1;
        float best = 1e9f;
        const eng::Vec3 castle = cell(HexTilesBuilder::kCastleCellIndex).transform().position();
        for (HexCell* c : HexGrid::Instance()->cells)
            if (c && c->hexState == HexCell::canBuild) {
                const eng::Vec3 d = c->transform().position() - castle;
                const float score = std::sqrt(d.x * d.x + d.z * d.z) + 0.01f * std::atan2(d.z, d.x);
                if (score < best) best = score, target = c->index;
            }
        ASSERT_GE(target, 0);
        eng::Vec2 p;
        ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(target, p));
        if (UnderInterface(p)) {  // the player drags it out first
            ASSERT_TRUE(orvale::GameRunner::BringCellIntoView(target));
            app.Step(1);
            ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(target, p));
        }
        const eng::Vec3 before = CameraPosition();
        const eng::UIRect band = f.FreeArea(true);
        // A move is needed when the cell's neighbours do not show yet, or the island with the new
        // tile does not where they would fit together.
        const eng::UIRect ringBefore = Neighbourhood(cell(target)), islandBefore = IslandBox(&cell(target));
        const eng::UIRect bothBefore = Union(ringBefore, islandBefore);
        const bool needed = !InsideX(ringBefore, band) || !InsideY(ringBefore, band) ||
                            (bothBefore.width <= band.width && !InsideX(islandBefore, band)) ||
                            (bothBefore.height <= band.height && !InsideY(islandBefore, band));
        drv.Tap(p);
        app.Advance(0.6);
        ASSERT_TRUE(HexTilesBuilder::Instance()->tileStanding());
        // The free area the glide aimed at is the one the risen buttons leave.
        const eng::UIRect free = f.FreeArea();
        EXPECT_NEAR(free.y, band.y, 0.5);
        EXPECT_NEAR(free.height, band.height, 0.5);
        const eng::UIRect ring = Neighbourhood(cell(target)), island = IslandBox();
        EXPECT_TRUE(InsideX(ring, free)) << ring.x << " " << ring.width;
        EXPECT_TRUE(InsideY(ring, free)) << ring.y << " " << ring.height;
        const eng::UIRect both = Union(ring, island);
        if (both.width <= free.width) {
            EXPECT_TRUE(InsideX(island, free));
            ++islandChecks;
        }
        if (both.height <= free.height) {
            EXPECT_TRUE(InsideY(island, free));
            ++islandChecks;
        }
        const eng::Vec3 stood = CameraPosition();
        if (eng::Vec3::Distance(stood, before) > 1e-3f) {
            ++moved;
            // Moved no farther than to the edge: the cell's neighbours or the island lie on it.
            EXPECT_TRUE(needed);
            EXPECT_TRUE(TouchesX(ring, free) || TouchesY(ring, free) || TouchesX(island, free) ||
                        TouchesY(island, free));
        } else {
            EXPECT_FALSE(needed);
            ++still;
        }
        ASSERT_TRUE(drv.TapWidget("Canvas/BuildButtons/Accept"));
        app.Advance(1.1);
        EXPECT_LT(eng::Vec3::Distance(CameraPosition(), stood), 1e-3f);
        const eng::UIRect after = f.FreeArea();
        if (both.width <= after.width) {
            EXPECT_TRUE(InsideX(IslandBox(), after));
        }
        if (both.height <= after.height) {
            EXPECT_TRUE(InsideY(IslandBox(), after));
        }
    }
    EXPECT_EQ(HexTilesBuilder::Instance()->acceptedTiles(), 12);
    EXPECT_GT(moved, 0);
    EXPECT_GT(still, 0);
    EXPECT_GT(islandChecks, 0);
}

// The first, second and fourth screens are safe to their edges. The third is 2532 high with a safe
// height of 2289 from 102, which leaves 102 pixels at one end and 2532 - 102 - 2289 = 141 at the
// other.
INSTANTIATE_TEST_SUITE_P(Screens, FramingTest,
                         ::testing::Values(std::array<int, 6>{1080, 1920, 0, 0, 1080, 1920},
                                           std::array<int, 6>{780, 1688, 0, 0, 780, 1688},
                                           std::array<int, 6>{1170, 2532, 0, 102, 1170, 2289},  // notch
                                           std::array<int, 6>{1536, 2048, 0, 0, 1536, 2048}));

// A castle neighbour put at a place of the screen, then tapped: the view moves just far enough to
// bring the cell's neighbours inside the free area (with the build buttons up), or not at all.
TEST_F(GameSceneTest, ACellAtTheFreeAreasEdgeMovesTheViewOnlyAsFarAsItNeeds) {
    CameraFraming& f = *CameraFraming::Instance();
    const eng::UIRect quest = [] {
        eng::UIRect r;
        UI_Panel_HUD::Instance()->button_quests->GetComponent<eng::RectTransform>()->GetScreenRect(r);
        return r;
    }();
    ASSERT_TRUE(UI_Panel_HUD::Instance()->button_quests->activeInHierarchy());
    struct Case {
        const char* what;
        int slot;    // castle neighbour
        float x, y;  // where its centre is put, in fractions of the screen
        int edge;    // the side of the free area its neighbours end on: 0 none (no move), 1 bottom,
                     // 2 top, 3 right, 4 left
    };
    // Slots: 2 and 5 lie east and west, 0 and 1 south, 3 and 4 north of the castle.
    const Case cases[] = {
        {"in the middle of the free area", 2, 0.5f, 0.55f, 0},
        {"just above the dock, where the buttons rise", 0, 0.5f, 0.26f, 1},
        {"just under the quest line", 4, 0.5f, -1, 2},
        {"at the right edge", 2, 0.97f, 0.55f, 3},
        {"at the left edge", 5, 0.03f, 0.55f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddCards(0, 0, 1);
        // The card stays chosen after the last case's cancel; a tap on it would put it down.
        ASSERT_TRUE(stack().ChosenCard() == stack().cards[0] || TapCard(0));
        HexCell& target = cell(CastleNeighbour(c.slot));
        const float y = c.y >= 0 ? c.y * 1920 : quest.y - 30;
        PutAt(target.transform().position(), {c.x * 1080, y});
        app.Step(1);
        ASSERT_FALSE(UnderInterface(Screen(target.transform().position())));
        const eng::Vec3 before = CameraPosition();
        ASSERT_TRUE(TapCell(target.index));
        app.Advance(0.6);
        ASSERT_TRUE(builder().tileStanding());
        const eng::UIRect free = f.FreeArea(), ring = Neighbourhood(target);
        EXPECT_TRUE(InsideX(ring, free));
        EXPECT_TRUE(InsideY(ring, free));
        const eng::Vec3 now = CameraPosition();
        switch (c.edge) {
            case 0: EXPECT_LT(eng::Vec3::Distance(now, before), 1e-3f); break;
            case 1: EXPECT_NEAR(ring.y, free.y, kPixel); break;
            case 2: EXPECT_NEAR(ring.y + ring.height, free.y + free.height, kPixel); break;
            case 3: EXPECT_NEAR(ring.x + ring.width, free.x + free.width, kPixel); break;
            case 4: EXPECT_NEAR(ring.x, free.x, kPixel); break;
        }
        // A move across the screen leaves the other direction alone.
        if (c.edge == 1 || c.edge == 2) {
            EXPECT_NEAR(now.x, before.x, 1e-3);
        }
        if (c.edge == 3 || c.edge == 4) {
            EXPECT_NEAR(now.z, before.z, 1e-3);
        }
        if (c.edge == 2) {
            EXPECT_LE(free.y + free.height, quest.y + 0.5f);  // the quest line stays clear
        }
        ASSERT_TRUE(TapButton("Cancel"));
        app.Advance(1.1);
    }
}

// Neither a cancelled placement nor a lifted tile put back moves the view, even when the view was
// dragged on meanwhile.
TEST_F(GameSceneTest, ACancelLeavesTheViewWhereItWas) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    Accept();
    app.Advance(1.1);
    struct Case {
        const char* what;
        int cell;
        std::function<void()> start, cancel;
    };
    const int built = CastleNeighbour(0), free = CastleNeighbour(1);
    const Case cases[] = {
        {"a placement cancelled", free,
         [&] {
             ASSERT_TRUE(TapCard(0));
             PlaceOn(free);
         },
         [&] { ASSERT_TRUE(TapButton("Cancel")); }},
        {"a lifted tile put back", built,
         [&] {
             eng::Vec2 p;
             ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(built, p));
             drv.Press(p);
             app.Advance(0.3);
             drv.Release();
             app.Advance(0.6);
             ASSERT_TRUE(builder().replaceMode());
         },
         [&] { ASSERT_TRUE(drv.TapWidget("Canvas/ReplaceTilePanel/Sheet/Close")); }},
    };
    AddCards(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view a little off, so the start brings the cell in.
        PutAt(cell(built).transform().position(), {540, 560});
        app.Step(1);
        c.start();
        // Then the view is dragged on until the cell lies half under the dock.
        PutAt(cell(c.cell).transform().position(), {540, 300});
        app.Step(1);
        const eng::Vec3 before = CameraPosition();
        c.cancel();
        app.Advance(1.2);
        EXPECT_FALSE(builder().placedTileMode);
        EXPECT_FALSE(builder().replaceMode());
        EXPECT_LT(eng::Vec3::Distance(CameraPosition(), before), 1e-3f);
    }
}

TEST_F(GameSceneTest, PanningStaysNearTheIslandAndTheRecentreButtonBringsItBack) {
    CameraFraming& f = *CameraFraming::Instance();
    eng::CameraController& cc = *eng::CameraController::current();
    // marginCells counts cells; the pitch turns it into board units, the unit of the bounds and of
    // the island's corners.
    const float margin = f.marginCells * HexMetrics::cellPitchX;
    // The allowed width is the island plus a margin on both sides, with 40 units of slack.
    EXPECT_LE(cc.boundsMax().x - cc.boundsMin().x, f.islandMax().x - f.islandMin().x + 2 * margin + 40);
    EXPECT_FALSE(Hud()["camera"]["recentreShown"].get<bool>());
    // Zoom in all the way and drag far to the east and the north, again and again.
    const eng::Vec2 mid{540, 1000};
    drv.Scroll(mid, 20);
    app.Advance(1.0);
    // Every drag covers 750 by 800 pixels, so six of them push against the limit repeatedly, and
    // the wait lets the camera come to rest before the next.
    for (int i = 0; i < 6; ++i) {
        drv.Drag({{900, 1500}, {150, 700}}, 6);
        app.Advance(0.8);
    }
    eng::Vec3 centre;
    // (540, 960) is the middle of a 1080 by 1920 screen, so this is the board point the camera is
    // centred on.
    ASSERT_TRUE(eng::Camera::main()->ScreenToBoard({540, 960}, centre));
    EXPECT_LE(centre.x, cc.boundsMax().x + 0.01f);
    EXPECT_LE(centre.x, f.islandMax().x + margin + 40);
    // The bounds are two-dimensional: their y holds the board's z.
    EXPECT_LE(centre.z, cc.boundsMax().y + 0.01f);
    // Zoomed in, the reach shrinks so the island's edge stays on the screen.
    EXPECT_LT(Screen(f.IslandCentre()).x, 1080);
    EXPECT_GT(Screen(f.IslandCentre()).y, 0);
    ASSERT_TRUE(Hud()["camera"]["recentreShown"].get<bool>());
    ASSERT_TRUE(drv.TapWidget("Canvas/Recentre")) << drv.lastError();
    app.Advance(0.8);
    EXPECT_TRUE(f.IslandInView());
    EXPECT_FALSE(Hud()["camera"]["recentreShown"].get<bool>());
}

// Checks that labels grow as the camera zooms out, both one that was already showing and one
// handed out afterwards.
TEST_F(GameSceneTest, GroupLabelsKeepALegibleSizeZoomedOut) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(5));
    Accept();
    HexNodeGroupsLabelsManager& lm = *HexNodeGroupsLabelsManager::Instance();
    ASSERT_FALSE(lm.activeLabels.empty());
    UI_NodeGroupLabel* l = lm.activeLabels.front();
    EXPECT_FLOAT_EQ(l->transform().localScale.x, 1);
    drv.Scroll({540, 1000}, -20);  // all the way out
    app.Advance(1.5);
    // orthographicSize is half the visible height in board units, so 2 * ortho units fill the 1920
    // pixels of the screen.
    const float ortho = eng::Camera::main()->orthographicSize;
    // Makes sure the zoom is far enough to matter. At 100 an unscaled text of 2.4 units would be
    // 2.4 * 1920 / 200 = 23.04 pixels high, under the minimum of 0.018 * 1920 = 34.56, so the
    // label has to be scaled by at least 1.5.
    ASSERT_GT(ortho, 100);
    // The text's height on screen stays at the legible minimum.
    const float textPixels = 2.4f * l->transform().localScale.x * 1920.0f / (2 * ortho);
    EXPECT_NEAR(textPixels, 0.018f * 1920, 0.5);

    // Labels handed out while the zoom stays put take the same size a frame later.
    const float zoomedOut = l->transform().localScale.x;
    const size_t before = lm.activeLabels.size();
    // A tile of another group on another side of the castle, so that a further label is needed;
    // the count check below confirms that one appeared.
    AddCards(1, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(2));
    Accept();
    app.Advance(0.5);
    ASSERT_GT(lm.activeLabels.size(), before);
    for (UI_NodeGroupLabel* shown : lm.activeLabels) EXPECT_FLOAT_EQ(shown->transform().localScale.x, zoomedOut);
}

TEST_F(GameSceneTest, AGroupLabelsPlateFollowsItsTextAndCrossLongAfterItWasShown) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(5));
    Accept();
    // Three seconds let the label finish appearing, so later changes must be picked up by a label
    // already at rest.
    app.Advance(3);
    HexNodeGroupsLabelsManager& lm = *HexNodeGroupsLabelsManager::Instance();
    ASSERT_FALSE(lm.activeLabels.empty());
    UI_NodeGroupLabel* l = lm.activeLabels.front();
    auto* pill = l->gameObject()->GetComponent<GroupLabelPill>();
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(pill->plate, nullptr);
    // The width with the first short text is the yardstick for every step below.
    const float narrow = l->background->sizeDelta.x;
    EXPECT_FLOAT_EQ(pill->width(), narrow);

    struct Step {
        bool cross;
        int rate;
    };
    // From one step to the next only one thing changes, the cross or the number, so a failure
    // points at its cause. The last step returns to a short text without a cross and must undo
    // both.
    const Step steps[] = {{true, 1}, {true, 123456}, {false, 123456}, {false, 1}};
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "cross " << st.cross << ", +" << st.rate);
        l->SetCrossShown(st.cross);
        l->productionRate = st.rate;
        l->SetText();
        // The plate is only compared after a frame has run, since the label's own calls are not
        // expected to restyle it at once.
        app.Step(1);
        // Comparing with st.cross checks both directions: the wrong colour must be there with the
        // cross and gone without it.
        EXPECT_EQ(pill->plate->color == pill->wrongPlateColour, st.cross);
        EXPECT_EQ(l->text_res->color == pill->wrongTextColour, st.cross);
        // Only the long number may widen the plate; a cross beside a short one must leave the
        // width within one unit of the yardstick.
        EXPECT_EQ(l->background->sizeDelta.x > narrow + 1, st.rate > 1000);
        EXPECT_FLOAT_EQ(pill->width(), l->background->sizeDelta.x);
        app.Advance(1);  // and it keeps that look while nothing changes
        EXPECT_EQ(pill->plate->color == pill->wrongPlateColour, st.cross);
    }
}

TEST_F(GameSceneTest, TheDockShowsWhenMoreCardsLieBeyondItsEdge) {
    // Looks the object up on every call, so each check sees the hint's current state.
    auto hint = [&](const char* side) { return drv.Find(std::string("Canvas/Dock/") + side)->activeSelf(); };
    AddCards(0, 0, 1);
    EXPECT_FALSE(hint("MoreRight"));  // one card and the shop button fit
    EXPECT_FALSE(hint("MoreLeft"));
    // Adds four different cards, (1,1), (2,2), (0,3) and (1,4), which makes five with the first
    // and overfills the dock.
    for (int g = 1; g <= 4; ++g) AddCards(g % 3, g, 1);
    EXPECT_TRUE(hint("MoreRight"));
    EXPECT_FALSE(hint("MoreLeft"));
    // The count is capped so that a hint that never goes out ends in the failed check below and
    // not in an endless loop.
    for (int i = 0; i < 6 && hint("MoreRight"); ++i) {
        ASSERT_TRUE(drv.TapWidget("Canvas/Dock/MoreRight/Chevron")) << drv.lastError();
        app.Advance(0.5);
    }
    EXPECT_FALSE(hint("MoreRight"));
    EXPECT_TRUE(hint("MoreLeft"));
    // The shop button at the end is whole inside the dock.
    eng::UIRect dock, add;
    ASSERT_TRUE(drv.Find("Canvas/Dock")->GetComponent<eng::RectTransform>()->GetScreenRect(dock));
    ASSERT_TRUE(drv.Find("Canvas/Dock/Content/AddTiles")->GetComponent<eng::RectTransform>()->GetScreenRect(add));
    // Compares right edges in screen pixels: hints alone could be correct while the last button
    // was still cut off.
    EXPECT_LE(add.x + add.width, dock.x + dock.width);
}
