/*
 * Builds a one-scene engine with the board, registry, labels and the economy and HUD components,
 * then lets a test play moves on it without any input. A move starts with Set, which seats a tile
 * and stores its index in pending; Turn, Accept and Cancel then work on that index, and Accept and
 * Cancel put it back to -1. Remove works on an accepted tile and leaves pending alone. Moves run
 * at once but leave delayed work behind, so a test calls Advance or Settle before it reads the
 * settled groups and labels.
 */
#pragma once
// A small board with its registry and labels, driven in the calling orders the placement
// controller uses: set a tile (the controller's own seating), turn it, accept or cancel it, take a
// built tile away.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hex/HexMetrics.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/TileSeating.h"
#include "game/progression/SystemAchievements.h"
#include "game/progression/UI_Panel_Quest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Scheduler.h"

using Values = std::array<int32_t, 6>;

class BoardFixture {
  public:
    explicit BoardFixture(int32_t w = 10, int32_t h = 10, uint64_t seed = 1) {
        eng::Log::SetStderrEnabled(false);
        // The default generator is shared by the whole process, so it is seeded before the scene
        // is built; otherwise draws made by earlier tests would carry over into this board.
        eng::Random::Default().Seed(seed);
        eng::Scene& s = *engine.scene();
        s.BeginBuild();
        eng::GameObject* econ = s.CreateObject("Economy");
        dataC = econ->AddComponent<DataContainer>();
        hud = s.CreateObject("HUD")->AddComponent<UI_Panel_HUD>();
        popups = s.CreateObject("Popups")->AddComponent<UI_ResourcesPopupController>();
        achievements = s.CreateObject("Achievements")->AddComponent<SystemAchievements>();
        quest = s.CreateObject("Quest")->AddComponent<UI_Panel_Quest>();
        grid = s.CreateObject("Board")->AddComponent<HexGrid>();
        // The size is set while the scene is still being built, before EndBuild.
        grid->width = w;
        grid->height = h;
        registry = s.CreateObject("Registry")->AddComponent<HexNodeGroupsManager>();
        labels = s.CreateObject("Labels")->AddComponent<HexNodeGroupsLabelsManager>();
        s.EndBuild();
        // With no placement controller in the scene, the board's visit marks are cleared here
        // when finishBuilding is raised, as the controller does.
        finishToken = HexTilesBuilder::finishBuilding.Subscribe([g = grid] { g->ClearUpdatedMarks(); });
        engine.Step(0.016);
    }
    ~BoardFixture() {
        // finishBuilding is static and outlives the fixture, while its handler holds a raw grid
        // pointer. Without this, the next fixture's raise would call into a destroyed board.
        HexTilesBuilder::finishBuilding.Unsubscribe(finishToken);
        eng::Log::SetStderrEnabled(true);
    }

    // Advance(0.05) runs three frames of 1/60 s. The loop stops at 1e-9 rather than zero so that a
    // rounding remainder does not add an extra, almost empty frame.
    void Advance(double seconds) {
        // Frames of at most 1/60 s so every delay fires in its own frame.
        while (seconds > 1e-9) {
            double dt = seconds < 1.0 / 60 ? seconds : 1.0 / 60;
            engine.Step(dt);
            seconds -= dt;
        }
    }
    // Must stay longer than the 0.5 s delay of InvokeWrongGroupsCheckLater, or tests would read
    // groups before that check has run.
    void Settle() { Advance(1.2); }

    HexCell* Cell(int32_t index) const { return grid->GetCell(index); }
    int32_t IndexAt(int32_t col, int32_t row) const { return row * grid->width + col; }
    // Neighbour of a cell across one of its edges, or -1.
    int32_t Across(int32_t index, int32_t edge) const {
        // Edges and the entries of indexes are numbered differently, so the edge goes through
        // slotOfEdge first. The edge must be 0 to 5.
        return Cell(index)->indexes[size_t(HexMetrics::slotOfEdge[size_t(edge)])];
    }

    // v[e] is the value of edge e: -1 for a side without production, otherwise the catalogue index
    // plus one, so 2 means entry 1.
    static void TileTemplate(eng::GameObject& root, Values v) {
        eng::GameObject* visual = root.CreateChild("Visual");
        for (int e = 0; e < 6; ++e) visual->CreateChild("Edge" + std::to_string(e))->AddComponent<eng::MeshRenderer>();
        for (int e = 0; e < 6; ++e) root.CreateChild("Anchor" + std::to_string(e));
        root.AddComponent<HexMeshNodeList>()->nodesNumbers = v;
        root.AddComponent<HexMeshController>();
    }

    // Placing, as the controller does 0.41 s after the tap (which made the cell the current one).
    HexCell* Set(int32_t index, Values v, int32_t attachedPos = -1, int32_t attachedValue = -1) {
        HexCell* cell = Cell(index);
        grid->tempIndex = index;
        grid->coordinates = cell->coordinates;
        TileSeating::Tile tile;
        tile.object = engine.scene()->Instantiate([v](eng::GameObject& r) { TileTemplate(r, v); }, nullptr, "Tile");
        tile.cell = cell;
        tile.position = cell->transform().position();
        // A negative attachedPos means no attached node, and the Tile keeps its own defaults.
        if (attachedPos >= 0) {
            tile.attachedPos = attachedPos;
            tile.attachedValue = attachedValue;
        }
        TileSeating::Seat(TileSeating::Kind::placement, tile, *grid, *registry);
        // A second Set before Accept or Cancel overwrites this, and the later calls then act on
        // the newer tile only.
        pending = index;
        return cell;
    }

    // Needs a waiting tile. Right moves each value one edge up: {-1, -1, 1, 1, -1, -1} becomes
    // {-1, -1, -1, 1, 1, -1}.
    void Turn(bool right) {
        HexCell* cell = Cell(pending);
        registry->HideAllNodesGroupToConnect();
        if (right) cell->MoveForwardNodes();
        else cell->MoveBackwardNodes();
    }

    void ManageLabelsInCell(HexCell* cell, bool loaded) { labels->JudgeGroupLabelsInCell(cell, loaded); }

    void Accept() {
        HexCell* cell = Cell(pending);
        // FinishPlacingBuilding takes no cell, so the grid is pointed at the pending one first.
        grid->tempIndex = pending;
        grid->coordinates = cell->coordinates;
        grid->FinishPlacingBuilding();
        cell->MeshPositionOnFinish_Anim();
        grid->ResetGlowObjects();
        registry->HideAllNodesGroupToConnect();
        // Passing false marks this as play, not loading: a group completed here pays out and
        // counts in the statistics.
        ManageLabelsInCell(cell, false);
        if (cell->hexNodeList) cell->hexNodeList->SpecialFunctionOnStart();
        HexTilesBuilder::finishBuilding.Raise();
        pending = -1;
    }

    // Shared by Cancel and Remove, whose wrong flags and crosses may therefore be out of date for
    // half a second.
    void InvokeWrongGroupsCheckLater() {
        eng::Invoke(
            registry,
            [r = registry] {
                r->CheckIfNodesGroupsWrong();
                r->HideAllNodesGroupToConnect();
            },
            0.5f);
    }

    void Cancel() {
        HexCell* cell = Cell(pending);
        grid->tempIndex = pending;
        eng::Destroy(cell->hexMesh);
        // False here and true in Remove tells a waiting tile from a built one.
        cell->RemoveNodesGroups(false);
        registry->RemoveGlobalNodes(pending);
        cell->ChangeNeighboursInNeighbours();
        grid->ResetGlowObjects();
        grid->RemoveMeshController();
        // The tile was never accepted, so hexState is only read here, whereas Remove has to choose
        // a new state.
        if (cell->hexState == HexCell::canBuild) cell->SetTileCanBuildRenderer(true, 2);
        InvokeWrongGroupsCheckLater();
        HexTilesBuilder::finishBuilding.Raise();
        pending = -1;
    }

    // Replacement of a built tile.
    void Remove(int32_t index) {
        HexCell* cell = Cell(index);
        grid->tempIndex = index;
        // Runs while the tile's mesh object has not yet been destroyed.
        if (cell->hexNodeList) cell->hexNodeList->SpecialFunctionOnReplace();
        eng::Destroy(cell->hexMesh);
        cell->RemoveNodesGroups(true);
        registry->RemoveGlobalNodes(index);
        cell->ChangeNeighboursInNeighbours();
        grid->RemoveMeshController();
        // A cell that still has a neighbour can be built on again; an isolated one goes back to
        // empty.
        if (cell->CheckIfTileHaveNeighbour(index)) {
            cell->hexState = HexCell::canBuild;
            cell->GetCanBuildRendererStartPos();
            cell->SetTileCanBuildRenderer(true, 1);
        } else {
            cell->hexState = HexCell::empty;
        }
        // Comes after this cell's new state is set, so the neighbours are checked against the
        // board without the tile.
        cell->CheckTileCanBuildRendererInNeigbours();
        InvokeWrongGroupsCheckLater();
        HexTilesBuilder::finishBuilding.Raise();
        grid->ResetGlowObjects();
    }

    // Set and accept at once, the way a finished board is built up in a test.
    HexCell* Build(int32_t index, Values v) {
        HexCell* c = Set(index, v);
        // No frame passes between setting and accepting, so joins that wait on a delay are still
        // due when Build returns.
        Accept();
        return c;
    }

    // Group number of a cell's edge, -1 when it has no record there.
    int32_t Nr(int32_t index, int32_t edge) const {
        int32_t slot = registry->nodes.SlotAt(index, edge);
        return slot < 0 ? -1 : registry->nodes.AtSlot(slot).groupNr;
    }
    // Unlike Nr, this has no answer for a missing record: the edge must have one, so check Nr
    // first when unsure.
    const Node& Rec(int32_t index, int32_t edge) const {
        return registry->nodes.AtSlot(registry->nodes.SlotAt(index, edge));
    }
    UI_NodeGroupLabel* ShownLabel(int32_t g) const {
        UI_NodeGroupLabel* l = labels->PickShowedLabel(g);
        // The whole && chain is the condition, so a missing, inactive or closed label gives null.
        return l && l->gameObject()->activeSelf() && !l->closed ? l : nullptr;
    }

    // Owns the scene, and with it the components the pointers below refer to; the fixture never
    // deletes them itself.
    eng::Engine engine;
    DataContainer* dataC = nullptr;
    UI_Panel_HUD* hud = nullptr;
    UI_ResourcesPopupController* popups = nullptr;
    SystemAchievements* achievements = nullptr;
    UI_Panel_Quest* quest = nullptr;
    HexGrid* grid = nullptr;
    HexNodeGroupsManager* registry = nullptr;
    HexNodeGroupsLabelsManager* labels = nullptr;
    // Index of the tile set but not yet accepted or cancelled, -1 when there is none; the random
    // games read it to choose the next move.
    int32_t pending = -1;
    eng::EventToken finishToken = 0;
};
