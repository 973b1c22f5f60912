/*
 * Turns a tile's six edge values into local groups, which are runs of equal neighbouring edges
 * around the ring, and registers the edges with a value of zero or more as nodes of the board.
 * AddAttachedNode sets the values first, and CreateNodeGroupsOnStart then needs hexCell to be set.
 * Later renumbering comes in through ChangeNodeGroupNrInRun, which keeps the local numbers and the
 * registry in step. A value of -2, -3 or -4 on edge 0 instead selects an effect on the economy.
 */
#include "game/groups/HexMeshNodeList.h"

#include <string>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/Node.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

void HexMeshNodeList::Start() {
    if (!hexCell) InitializationOnStart();
}

// A cell that already points at another tile is left alone, so a replacement keeps its links.
void HexMeshNodeList::OnDestroy() {
    // The cell must not keep reading a tile that is gone.
    if (hexCell && hexCell->hexNodeList == this) {
        hexCell->hexNodeList = nullptr;
        hexCell->hexMesh = nullptr;
    }
}

// A pointer once found is kept, while one still null is searched for again on the next call.
void HexMeshNodeList::LookUp() {
    if (!hexNodeGroupsManager) hexNodeGroupsManager = HexNodeGroupsManager::Instance();
    if (!hexGrid) hexGrid = HexGrid::Instance();
}

DataContainer* HexMeshNodeList::Economy() {
    if (!dataC) dataC = DataContainer::Instance();
    return dataC;
}

void HexMeshNodeList::InitializationOnStart() {
    eng::GameObject* p = gameObject()->parent();
    hexCell = p ? p->GetComponentInParent<HexCell>() : nullptr;
    LookUp();
}

void HexMeshNodeList::AddAttachedNode(int32_t _pos, int32_t _id) {
    if (_pos < 0 || _pos > 5) {
        eng::Log::Warning("HexMeshNodeList.AddAttachedNode: edge " + std::to_string(_pos) + " does not exist");
        return;
    }
    nodesNumbers[size_t(_pos)] = _id;
}

void HexMeshNodeList::CreateNodeGroupsOnStart() {
    LookUp();
    if (!hexCell || !hexNodeGroupsManager) {
        eng::Log::Error("HexMeshNodeList.CreateNodeGroupsOnStart: the tile stands on no cell of a board");
        return;
    }
    HexNodeGroupsLabelsManager::Batch batch(HexNodeGroupsLabelsManager::Instance());
    const auto& n = nodesNumbers;
    auto& g = local_nodeGroup;
    // Numbers of one tile never repeat: two runs of the tile must not count as one group.
    int32_t drawn[6];
    // Edge 0 and the five edges of the loop draw at most once each, so six places are enough.
    int32_t drawnCount = 0;
    auto draw = [&] {
        int32_t nr = hexNodeGroupsManager->DrawGroupNumber(HexNodeGroupsManager::kLocalNrMin, drawn, drawnCount);
        drawn[drawnCount++] = nr;
        return nr;
    };
    g.fill(-1);
    g[0] = n[0] < 0 ? -1 : draw();
    // Values 2 2 5 5 2 2 give A A B B C C here. The ring closes at edge 5, so the next line makes
    // edge 5 A, and the backward pass carries A to edge 4: A A B B A A.
    for (size_t k = 1; k < 6; ++k) {
        if (n[k] < 0) g[k] = -1;
        else if (n[k] == n[k - 1]) g[k] = g[k - 1];
        else g[k] = draw();
    }
    if (n[5] == n[0] && n[0] != -1) g[5] = g[0];
    for (size_t k = 4; k >= 1; --k) {
        if (n[k] < 0) g[k] = -1;
        else if (n[k] == n[k + 1]) g[k] = g[k + 1];
    }
    const int32_t cell = hexCell->index;
    for (int32_t k = 0; k < 6; ++k) {
        if (g[size_t(k)] < 0 || n[size_t(k)] < 0) continue;
        Node node(g[size_t(k)], n[size_t(k)], cell, k, 0, 0, false, false);
        node.hasNeigbour = hexNodeGroupsManager->CheckIfNodeHaveneighbour(cell, k);
        hexNodeGroupsManager->AddOrReplaceGlobalNode(node);
    }
}

// Both lists must turn together, or a group number would end up beside another edge's value.
void HexMeshNodeList::MoveForwardNodesAndLocalGroups() {
    ShiftForward(nodesNumbers);
    ShiftForward(local_nodeGroup);
}

void HexMeshNodeList::MoveBackwardNodesAndLocalGroups() {
    ShiftBackward(nodesNumbers);
    ShiftBackward(local_nodeGroup);
}

// Zero rather than -1, because RunEdges takes -1 as an edge without a node.
void HexMeshNodeList::SetNodesGroupsToDefault() { local_nodeGroup.fill(0); }

void HexMeshNodeList::SpecialFunctionOnStart() {
    DataContainer* d = Economy();
    if (!d) {
        // Only these three values have an effect to lose, so other tiles pass without a warning.
        if (nodesNumbers[0] <= -2 && nodesNumbers[0] >= -4)
            eng::Log::Warning("HexMeshNodeList.SpecialFunctionOnStart: no economy state in the scene");
        return;
    }
    switch (nodesNumbers[0]) {
        case -3: d->AddBank(); break;
        case -2:
            d->builded_tax_collectors += 1;
            d->AllCoinsCollect();
            break;
        case -4:
            d->builded_archTowers += 1;
            d->AddArchPoints(25);
            break;
        default: break;
    }
}

// Takes back the counters and points of SpecialFunctionOnStart; the 25 here must stay equal to the
// 25 added there.
void HexMeshNodeList::SpecialFunctionOnReplace() {
    DataContainer* d = Economy();
    if (!d) {
        if (nodesNumbers[0] <= -2 && nodesNumbers[0] >= -4)
            eng::Log::Warning("HexMeshNodeList.SpecialFunctionOnReplace: no economy state in the scene");
        return;
    }
    switch (nodesNumbers[0]) {
        case -3: d->RemoveBank(); break;
        case -2: d->builded_tax_collectors -= 1; break;
        case -4:
            d->builded_archTowers -= 1;
            d->RemoveArchPoints(25);
            break;
        default: break;
    }
}

// Walks forward first, then backward from the start. With values 4 4 7 7 7 4 and edge 0 it writes
// 0, 1, 5 and returns 3.
int32_t HexMeshNodeList::RunEdges(int32_t _edge, int32_t _out[6]) const {
    if (_edge < 0 || _edge > 5 || local_nodeGroup[size_t(_edge)] == -1 || nodesNumbers[size_t(_edge)] < 0) return 0;
    const int32_t v = nodesNumbers[size_t(_edge)];
    int32_t n = 0;
    _out[n++] = _edge;
    int32_t k = (_edge + 1) % 6;
    for (; k != _edge && nodesNumbers[size_t(k)] == v && local_nodeGroup[size_t(k)] != -1; k = (k + 1) % 6)
        _out[n++] = k;
    // Without this return the backward walk would find no edge to stop it and would write past the
    // six places of _out.
    if (k == _edge) return n;  // all six
    for (k = (_edge + 5) % 6; nodesNumbers[size_t(k)] == v && local_nodeGroup[size_t(k)] != -1; k = (k + 5) % 6)
        _out[n++] = k;
    return n;
}

void HexMeshNodeList::ChangeNodeGroupNrInRun(int32_t _nodeId, int32_t _nodeGroupNr) {
    if (_nodeId < 0 || _nodeId > 5 || !hexCell) return;
    LookUp();
    HexNodeGroupsLabelsManager::Batch batch(HexNodeGroupsLabelsManager::Instance());
    int32_t run[6];
    const int32_t n = RunEdges(_nodeId, run);
    bool inRun[6] = {};
    for (int32_t i = 0; i < n; ++i) inRun[run[i]] = true;
    // In edge order, as a renumbering of the whole tile goes.
    for (int32_t k = 0; k < 6; ++k) {
        if (!inRun[k]) continue;
        local_nodeGroup[size_t(k)] = _nodeGroupNr;
        if (hexNodeGroupsManager) hexNodeGroupsManager->UpdateNrOfGlobalNode(hexCell->index, k, _nodeGroupNr);
    }
}

void HexMeshNodeList::ChangeNodeNeighbour(int32_t _hexIndex, int32_t _nodeId, int32_t _neighbourType) {
    LookUp();
    if (hexNodeGroupsManager) hexNodeGroupsManager->SetNodeNeighbour(_hexIndex, _nodeId, _neighbourType);
}
