#pragma once
// The edge description of one tile: the value of each edge, the local group of each edge, and
// the registration of the tile's edges in the board's registry.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"

class HexCell;
class HexGrid;
class HexNodeGroupsManager;
class DataContainer;

class HexMeshNodeList : public eng::Component {
  public:
    std::array<int32_t, 6> nodesNumbers{-1, -1, -1, -1, -1, -1};
    std::array<int32_t, 6> local_nodeGroup{};
    HexCell* hexCell = nullptr;
    HexNodeGroupsManager* hexNodeGroupsManager = nullptr;
    HexGrid* hexGrid = nullptr;
    DataContainer* dataC = nullptr;

    void Start() override;
    void OnDestroy() override;

    void InitializationOnStart();
    void AddAttachedNode(int32_t _pos, int32_t _id);
    void CreateNodeGroupsOnStart();
    void MoveForwardNodesAndLocalGroups();
    void MoveBackwardNodesAndLocalGroups();
    void SetNodesGroupsToDefault();
    void SpecialFunctionOnStart();
    void SpecialFunctionOnReplace();
    void ChangeNodeGroupNrInWholeTile(int32_t _nodeId, int32_t _nodeGroupNr);
    void ChangeNodeNeighbour(int32_t _hexIndex, int32_t _nodeId, int32_t _neighbourType);

    // Shifting a list of six by one edge (what was on edge e moves to e + 1, or e - 1).
    template <typename T>
    static void ShiftForward(std::array<T, 6>& a) {
        T last = a[5];
        for (int k = 5; k > 0; --k) a[size_t(k)] = a[size_t(k - 1)];
        a[0] = last;
    }
    template <typename T>
    static void ShiftBackward(std::array<T, 6>& a) {
        T first = a[0];
        for (int k = 0; k < 5; ++k) a[size_t(k)] = a[size_t(k + 1)];
        a[5] = first;
    }

  private:
    void LookUp();
    DataContainer* Economy();
};
