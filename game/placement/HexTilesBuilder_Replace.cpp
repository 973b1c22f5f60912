// Replacement of a built tile: the tile is lifted and offered in the replacement panel; on
// confirmation it leaves the board, its cell becomes buildable again (or empty, away from the
// island) and the tile goes back into the stack as a card.
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"

void HexTilesBuilder::ReplaceBuilding(HexCell* _cell) {
    LookUpReferences();
    // One offer at a time, never during a placement, never the castle or an empty cell.
    if (!_cell || replaceMode_ || placedTileMode || !hexGrid) return;
    if (_cell->index == kCastleCellIndex || _cell->hexState != HexCell::state::builded) return;
    eng::GameObject* tile = _cell->hexMesh;
    if (!tile && _cell->gameObject()->childCount() > 0)
        tile = _cell->gameObject()->GetChild(_cell->gameObject()->childCount() - 1);
    if (!tile) {
        eng::Log::Warning("replacement: cell " + std::to_string(_cell->index) + " holds no tile");
        return;
    }
    replaceMode_ = true;
    actualCell = _cell;
    hexGrid->tempIndex = _cell->index;
    hexGrid->coordinates = _cell->coordinates;
    showCellAsked.Raise(_cell);
    replacedHex = tile;
    _cell->MeshPositionOnReplace_Anim();
    if (UI_Windows* w = UI_Windows::Instance()) w->ReplaceTile_Panel_Show();
}

void HexTilesBuilder::CancelReplaceBuilding() {
    if (!replaceMode_ || !actualCell) return;
    replaceMode_ = false;
    actualCell->MeshPositionOnCancelReplace_Anim();
}

void HexTilesBuilder::AcceptReplaceBuilding() {
    LookUpReferences();
    if (!replaceMode_ || !actualCell || !hexGrid || !hexNodeGroupsManager || !dataC) return;
    replaceMode_ = false;
    HexCell* cell = actualCell;
    hexGrid->tempIndex = cell->index;
    hexGrid->coordinates = cell->coordinates;

    if (cell->hexNodeList) cell->hexNodeList->SpecialFunctionOnReplace();
    // Gone from view at once; released at the end of the frame, after the steps below have read
    // its edge lists through the cell.
    if (eng::GameObject* tile = replacedHex.get()) eng::Destroy(tile);
    cell->RemoveNodesGroups(true);
    hexNodeGroupsManager->RemoveGlobalNodes(cell->index);
    cell->ChangeNeighboursInNeighbours();
    hexGrid->RemoveMeshController(cell);

    if (cell->CheckIfTileHaveNeighbour(cell->index)) {
        cell->hexState = HexCell::state::canBuild;
        cell->GetCanBuildRendererStartPos();
        cell->SetTileCanBuildRenderer(true, 1);
    } else {
        cell->hexState = HexCell::state::empty;
    }
    cell->CheckTileCanBuildRendererInNeigbours();

    rotation_Y = 0;
    pickTileBlocked = false;
    eng::Invoke(
        this, "InvokeWrongGroupsCheck", [this] { InvokeWrongGroupsCheck(); }, 0.5f);
    finishBuilding.Raise();
    hexGrid->ResetGlowObjects();
    HidePossibleConnections();

    const eng::Vec3 p = cell->transform().position();
    const eng::Vec2 pos{p.x, p.z};
    const int32_t i = dataC->FindHexTileIdxByPos(pos);
    if (i >= 0) {
        const HexTile t = dataC->hexTiles[size_t(i)];
        if (ui_hexTiles_stack_new) {
            ui_hexTiles_stack_new->AddNewCard(t.groupNr, t.tileNr, t.attachedNodePos, t.attachedNodeID, false);
            ui_hexTiles_stack_new->UpdateCardsInDock();
        }
        dataC->RemoveHexTile(pos);
    } else {
        // Every built tile but the castle has its record; without one there is no card to give back.
        eng::Log::Error("replacement: no stored tile at cell " + std::to_string(cell->index) + "; no card returned");
    }
    if (buildingMode && ui_hexTiles_stack_new)
        buildingModeON.Raise(ui_hexTiles_stack_new->activeGroupNr, ui_hexTiles_stack_new->active_attachedNodeID);
    // The tile object goes at the end of the frame: the cell keeps no pointer into it.
    cell->hexMesh = nullptr;
    cell->hexNodeList = nullptr;
    cell->tileRotation = 0;
    replacedHex = nullptr;
}
