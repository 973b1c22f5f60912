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
    // The run of equal edges around edge _nodeId (neighbouring edges of one value, across edge 5
    // to 0) takes the number; the tile's other runs keep theirs, even where they carry the same.
    void ChangeNodeGroupNrInRun(int32_t _nodeId, int32_t _nodeGroupNr);
    // Edges of the run around _edge, in the order met from it (none for an edge without a node).
    int32_t RunEdges(int32_t _edge, int32_t _out[6]) const;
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
