#pragma once
// The game scene, headless, played through real input: taps at screen points and on widgets.
#include <gtest/gtest.h>

#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/TestDriver.h"
#include "app/scene/GameScene.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/EventSystem.h"

class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(20240611);
        // These cases play a game whose first-run tutorial is over; the tutorial's own cases
        // start a new game as a player's.
        UI_Tutorial::startPastTutorial = startPastTutorial;
        RegisterGameScenes(app.engine());
        app.LoadScene(1);
        app.Advance(0.1);  // the castle stands after 0.02 s
    }
    void TearDown() override {
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    bool startPastTutorial = true;

    HexTilesBuilder& builder() { return *HexTilesBuilder::Instance(); }
    UI_HexTiles_Stack_New& stack() { return *UI_HexTiles_Stack_New::Instance(); }
    HexGrid& grid() { return *HexGrid::Instance(); }
    DataContainer& data() { return *DataContainer::Instance(); }
    HexCell& cell(int i) { return *grid().cells[size_t(i)]; }

    // The cell in neighbour slot k of the castle (buildable once the castle stands).
    int CastleNeighbour(int k) { return cell(HexTilesBuilder::kCastleCellIndex).indexes[size_t(k)]; }

    void AddCards(int groupNr, int tileNr, int count = 1, int pos = -1, int id = -1) {
        for (int i = 0; i < count; ++i) stack().AddNewCard(groupNr, tileNr, pos, id, false);
        stack().UpdateCardsInDock();
        app.Advance(1.1);  // the dock settles
    }
    bool TapCard(int i) {
        if (size_t(i) >= stack().cards.size()) return false;
        return drv.TapWidget(stack().cards[size_t(i)]->gameObject()->Path());
    }
    // Taps a cell where the camera shows it; a cell under the interface is first brought into
    // the free part of the screen, as a player would drag it there.
    bool TapCell(int index) {
        eng::Vec2 p;
        if (!orvale::GameRunner::CellScreenPoint(index, p) || UnderInterface(p)) {
            if (!orvale::GameRunner::BringCellIntoView(index)) return false;
            app.Step(1);
            if (!orvale::GameRunner::CellScreenPoint(index, p)) return false;
        }
        drv.Tap(p);
        return true;
    }
    static bool UnderInterface(eng::Vec2 p) {
        eng::EventSystem* es = eng::EventSystem::current();
        return es && es->IsPointerOverUI(p);
    }
    bool TapButton(const std::string& name) { return drv.TapWidget("Canvas/BuildButtons/" + name); }
    // Tap a cell and wait until the tile stands on it.
    void PlaceOn(int index) {
        ASSERT_TRUE(TapCell(index));
        app.Advance(0.5);
        ASSERT_TRUE(builder().tileStanding());
    }
    void Turn(const std::string& dir) {
        ASSERT_TRUE(TapButton(dir == "R" ? "Right" : "Left"));
        app.Advance(0.45);
    }
    void Accept() {
        ASSERT_TRUE(TapButton("Accept"));
        app.Advance(0.05);
    }

    orvale::HeadlessApp app;
    orvale::TestDriver drv{app};
};
