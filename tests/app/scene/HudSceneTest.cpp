// The HUD, the panels and the camera framing in the real game scene, played through taps at
// screen points.
#include <cmath>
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

bool UnderInterface(eng::Vec2 p) {
    eng::EventSystem* es = eng::EventSystem::current();
    return es && es->IsPointerOverUI(p);
}

nlohmann::json Hud() { return orvale::GameRunner::HudState(); }

std::vector<std::string> OpenPanels() { return Hud()["panels"]["open"].get<std::vector<std::string>>(); }

// Where the camera shows a board point now.
eng::Vec2 Screen(eng::Vec3 p) {
    eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
}

}  // namespace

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
    data().coins_max = 2.5e35;
    data().AddCoins(1.25e33);
    app.Step(1);
    EXPECT_LT(t->fontSize, base);
    EXPECT_LE(t->preferredWidth(), t->rectTransform()->rect().width + 0.5f);
    data().coins = 5;
    data().coins_max = 150;
    data().AddCoins(int32_t(1));
    app.Step(1);
    EXPECT_EQ(t->fontSize, base);
}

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
    EXPECT_FALSE(drv.TapWidget("Canvas/HUD/Right/Shop"));
    UI_Panel_HUD::Instance()->ShowAllButtons2();
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(drv.TapWidget(c.button)) << drv.lastError();
        EXPECT_EQ(OpenPanels(), std::vector<std::string>{c.panel});
        EXPECT_TRUE(Hud()["panels"]["anyFullscreenPanelOpened"].get<bool>());
        // The background takes the taps meant for the board and the HUD.
        eng::Vec2 p;
        ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(CastleNeighbour(5), p));
        drv.Tap(p);
        app.Advance(0.5);
        EXPECT_FALSE(builder().placedTileMode);
        EXPECT_FALSE(drv.TapWidget("Canvas/HUD/Left/Quests"));
        // The tile shop has its own sheet; the other panels are the manager's cards.
        const std::string close = std::string(c.object) == "AddCards"
                                      ? std::string("Canvas/AddCardsPanel/Sheet/Close")
                                      : std::string("Canvas/Windows/") + c.object + "/Card/Close";
        ASSERT_TRUE(drv.TapWidget(close)) << drv.lastError();
        app.Advance(0.5);
        EXPECT_EQ(OpenPanels(), std::vector<std::string>{c.panel});  // the hide takes a second
        app.Advance(0.6);
        EXPECT_TRUE(OpenPanels().empty());
        EXPECT_FALSE(Hud()["panels"]["backgroundBlocks"].get<bool>());
    }
}

TEST_F(GameSceneTest, AFullResourceLabelOpensTheLevelUpPanel) {
    const std::string label = "Canvas/HUD/Row/View/Content/Resource0";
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
    data().buildingsUnlocked[3] = 1;
    UI_Panel_HUD::Instance()->AddOrUpdateResourceTxt(3);
    const nlohmann::json rs = Hud()["hud"]["resources"];
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[1]["id"], 3);
    eng::Vec2 at;
    EXPECT_TRUE(drv.WidgetCenter(rs[1]["path"].get<std::string>(), at));
}

// ---- the camera ----

namespace {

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
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    HexCell& cell(int i) { return *HexGrid::Instance()->cells[size_t(i)]; }

    orvale::HeadlessApp app;
    orvale::TestDriver drv{app};
};

}  // namespace

TEST_P(FramingTest, EveryPlacedTileLandsBetweenTheHudAndTheButtons) {
    CameraFraming& f = *CameraFraming::Instance();
    UI_HexTiles_Stack_New& stack = *UI_HexTiles_Stack_New::Instance();
    stack.AddNewCard(0, 0, -1, -1, false);
    for (int i = 0; i < 11; ++i) stack.AddNewCard(0, 0, -1, -1, false);
    stack.UpdateCardsInDock();
    app.Advance(1.1);
    ASSERT_TRUE(drv.TapWidget(stack.cards[0]->gameObject()->Path()));
    // The castle starts in the middle of the free area.
    {
        const eng::UIRect free = f.FreeArea();
        const eng::Vec2 c = Screen(cell(HexTilesBuilder::kCastleCellIndex).transform().position());
        EXPECT_NEAR(c.y, free.y + free.height / 2, 2);
    }
    // A dozen tiles, each on a buildable cell farther along a spiral.
    for (int placed = 0; placed < 12; ++placed) {
        SCOPED_TRACE(placed);
        int target = -1;
        float best = 1e9f;
        const eng::Vec3 castle = cell(HexTilesBuilder::kCastleCellIndex).transform().position();
        for (HexCell* c : HexGrid::Instance()->cells)
            if (c && c->hexState == HexCell::canBuild) {
                const eng::Vec3 d = c->transform().position() - castle;
                const float score =
                    std::fabs(std::sqrt(d.x * d.x + d.z * d.z) - 20.0f * float(placed)) + std::atan2(d.z, d.x);
                if (score < best) best = score, target = c->index;
            }
        ASSERT_GE(target, 0);
        eng::Vec2 p;
        ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(target, p));
        if (UnderInterface(p)) {
            ASSERT_TRUE(orvale::GameRunner::BringCellIntoView(target));
            app.Step(1);
            ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(target, p));
        }
        drv.Tap(p);
        app.Advance(0.6);
        ASSERT_TRUE(HexTilesBuilder::Instance()->tileStanding());
        const eng::UIRect free = f.FreeArea();
        const eng::Vec2 s = Screen(cell(target).transform().position());
        EXPECT_NEAR(s.x, free.x + free.width / 2, 2);
        EXPECT_NEAR(s.y, free.y + free.height / 2, 2);
        EXPECT_FALSE(UnderInterface(s));
        ASSERT_TRUE(drv.TapWidget("Canvas/BuildButtons/Accept"));
        app.Advance(1.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingTest,
                         ::testing::Values(std::array<int, 6>{1080, 1920, 0, 0, 1080, 1920},
                                           std::array<int, 6>{780, 1688, 0, 0, 780, 1688},
                                           std::array<int, 6>{1170, 2532, 0, 102, 1170, 2289},  // notch
                                           std::array<int, 6>{1536, 2048, 0, 0, 1536, 2048}));

TEST_F(GameSceneTest, PanningStaysNearTheIslandAndTheRecentreButtonBringsItBack) {
    CameraFraming& f = *CameraFraming::Instance();
    eng::CameraController& cc = *eng::CameraController::current();
    const float margin = f.marginCells * HexMetrics::cellPitchX;
    EXPECT_LE(cc.boundsMax().x - cc.boundsMin().x, f.islandMax().x - f.islandMin().x + 2 * margin + 40);
    EXPECT_FALSE(Hud()["camera"]["recentreShown"].get<bool>());
    // Zoom in all the way and drag far to the east and the north, again and again.
    const eng::Vec2 mid{540, 1000};
    drv.Scroll(mid, 20);
    app.Advance(1.0);
    for (int i = 0; i < 6; ++i) {
        drv.Drag({{900, 1500}, {150, 700}}, 6);
        app.Advance(0.8);
    }
    eng::Vec3 centre;
    ASSERT_TRUE(eng::Camera::main()->ScreenToBoard({540, 960}, centre));
    EXPECT_LE(centre.x, cc.boundsMax().x + 0.01f);
    EXPECT_LE(centre.x, f.islandMax().x + margin + 40);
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
    const float ortho = eng::Camera::main()->orthographicSize;
    ASSERT_GT(ortho, 100);
    // The text's height on screen stays at the legible minimum.
    const float textPixels = 2.4f * l->transform().localScale.x * 1920.0f / (2 * ortho);
    EXPECT_NEAR(textPixels, 0.018f * 1920, 0.5);

    // Labels handed out while the zoom stays put take the same size a frame later.
    const float zoomedOut = l->transform().localScale.x;
    const size_t before = lm.activeLabels.size();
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
    app.Advance(3);
    HexNodeGroupsLabelsManager& lm = *HexNodeGroupsLabelsManager::Instance();
    ASSERT_FALSE(lm.activeLabels.empty());
    UI_NodeGroupLabel* l = lm.activeLabels.front();
    auto* pill = l->gameObject()->GetComponent<GroupLabelPill>();
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(pill->plate, nullptr);
    const float narrow = l->background->sizeDelta.x;
    EXPECT_FLOAT_EQ(pill->width(), narrow);

    struct Step {
        bool cross;
        int rate;
    };
    const Step steps[] = {{true, 1}, {true, 123456}, {false, 123456}, {false, 1}};
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "cross " << st.cross << ", +" << st.rate);
        l->SetCrossShown(st.cross);
        l->productionRate = st.rate;
        l->SetText();
        app.Step(1);
        EXPECT_EQ(pill->plate->color == pill->wrongPlateColour, st.cross);
        EXPECT_EQ(l->text_res->color == pill->wrongTextColour, st.cross);
        EXPECT_EQ(l->background->sizeDelta.x > narrow + 1, st.rate > 1000);
        EXPECT_FLOAT_EQ(pill->width(), l->background->sizeDelta.x);
        app.Advance(1);  // and it keeps that look while nothing changes
        EXPECT_EQ(pill->plate->color == pill->wrongPlateColour, st.cross);
    }
}

TEST_F(GameSceneTest, TheDockShowsWhenMoreCardsLieBeyondItsEdge) {
    auto hint = [&](const char* side) { return drv.Find(std::string("Canvas/Dock/") + side)->activeSelf(); };
    AddCards(0, 0, 1);
    EXPECT_FALSE(hint("MoreRight"));  // one card and the shop button fit
    EXPECT_FALSE(hint("MoreLeft"));
    for (int g = 1; g <= 4; ++g) AddCards(g % 3, g, 1);
    EXPECT_TRUE(hint("MoreRight"));
    EXPECT_FALSE(hint("MoreLeft"));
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
    EXPECT_LE(add.x + add.width, dock.x + dock.width);
}
