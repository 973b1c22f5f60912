/*
 * Puts a tile object on its cell in a fixed order: extra edge node, parenting and transforms,
 * stored turn, node groups, and last the joining with the neighbours. The node list and mesh
 * controller on the object are optional, and the steps that need one are skipped when it is
 * absent. What differs between the kinds is decided here, so callers only fill in the tile.
 */
#include "game/placement/TileSeating.h"

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "platform/core/GameObject.h"

eng::GameObject* TileSeating::Seat(Kind _kind, const Tile& _tile, HexGrid& _grid, HexNodeGroupsManager& _registry) {
    eng::GameObject* obj = _tile.object;
    HexCell* cell = _tile.cell;
    // Nothing has been touched yet, so this null return leaves the grid as it was. A tile without
    // a child also gives null, but only after it has been seated in full.
    if (!obj || !cell) return nullptr;
    auto* nodeList = obj->GetComponent<HexMeshNodeList>();
    auto* meshController = obj->GetComponent<HexMeshController>();
    if (nodeList) nodeList->SetEnabled(true);
    if (meshController) meshController->SetEnabled(true);
    // A -1 in either number means no extra node. The node is added ahead of the group building
    // further down, so that the groups are built with it.
    if (_kind != Kind::castle && _tile.attachedPos != -1 && _tile.attachedValue != -1) {
        if (nodeList) nodeList->AddAttachedNode(_tile.attachedPos, _tile.attachedValue);
        if (meshController && _tile.attachedMesh) meshController->AddMeshToPos(*_tile.attachedMesh, _tile.attachedPos);
    }

    // The tile becomes the cell's, upright and unscaled, drawn on the layer of placed tiles.
    eng::GameObject* visual = obj->childCount() > 0 ? obj->GetChild(0) : nullptr;
    if (visual) visual->ForEachInTree([](eng::GameObject& g) { g.layer = 0; });
    if (_kind != Kind::placement) {
        // The tap made the placement's cell the board's current one; the others set it here.
        _grid.tempIndex = cell->index;
        _grid.coordinates = cell->coordinates;
    }
    _grid.SetMeshController(cell, obj);
    obj->transform().SetPosition(_tile.position);
    obj->SetParent(cell->gameObject(), true);
    cell->InitHexMeshNodeList();
    obj->transform().localScale = {1, 1, 1};
    obj->transform().localRotation = eng::Quat::Identity();

    // Two steps turn the visual by 120 degrees and -1 step by -60. The root keeps its identity
    // rotation; the nodes are turned by RotateNodes, after the cell has its tileRotation and
    // before the groups are built.
    if (_kind == Kind::rebuild && _tile.rotation != 0) {
        if (visual) visual->transform().localRotation = eng::Quat::Euler({0, 60.0f * float(_tile.rotation), 0});
        cell->tileRotation = _tile.rotation;
        cell->RotateNodes();
    }
    if (nodeList) {
        nodeList->InitializationOnStart();
        nodeList->CreateNodeGroupsOnStart();
    }
    // For a placement the groups are joined with the neighbours before the hints are shown and
    // before wrong groups are judged, as both look at the joined state.
    switch (_kind) {
        case Kind::castle:
            // The castle's visual faces the other way; its edge values stay as they are.
            if (visual)
                visual->transform().localRotation = eng::Quat::Euler({0, 180, 0}) * visual->transform().localRotation;
            cell->DelayNeighbourChange();
            break;
        case Kind::placement:
            cell->MeshPositionOnStart_Anim();
            cell->ChangeLocalNodeGroupsInNeighbour(false, false);
            _grid.ResetGlowObjects();
            cell->ShowNodeToConnect();
            _registry.CheckIfNodesGroupsWrong();
            break;
        case Kind::rebuild:
            _grid.ResetGlowObjects();
            cell->ChangeLocalNodeGroupsInNeighbour(false, false);
            break;
    }
    return visual;
}
