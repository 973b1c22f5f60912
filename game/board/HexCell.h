#pragma once
// One board cell: whether a tile stands on it, which cells are its neighbours, the edge values of
// its tile, the buildable marker and the tile's small animations, and the joining and splitting of
// the tile's edge groups with those of its neighbours.
#include <array>
#include <cstdint>
#include <functional>

#include "game/hex/HexCoordinates.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class HexGrid;
class HexMeshNodeList;
class HexMeshController;
class HexNodeGroupsManager;
class HexNodeGroupsLabelsManager;

class HexCell : public eng::Component {
  public:
    enum state : int32_t { builded = 0, canBuild = 1, empty = 2 };

    HexCoordinates coordinates;
    int32_t index = -1;
    state hexState = empty;
    // Cell indexes of the six neighbour slots; -1 where the slot lies off the board.
    std::array<int32_t, 6> indexes{};
    std::array<int32_t, 6> nts{0, 3, 1, 2, 4, 5};
    std::array<int32_t, 6> nns{3, 0, 4, 5, 1, 2};
    std::array<int32_t, 6> nodes_values{};
    int32_t tileRotation = 0;
    std::array<eng::Transform*, 6> nodes{};  // edge anchors, by edge index

    eng::GameObject* hexMesh = nullptr;
    HexMeshNodeList* hexNodeList = nullptr;
    HexMeshController* hexMeshController = nullptr;
    eng::GameObject* tile_canBuild = nullptr;
    eng::Vec3 tileCanBuild_startPos{};
    bool updatedAround = false;

    HexGrid* hexGrid = nullptr;
    HexNodeGroupsManager* hexNodeGroupsManager = nullptr;
    HexNodeGroupsLabelsManager* hexNodeGroupsLabelsManager = nullptr;

    std::function<void()> t_callBack_canBuild_active;
    std::function<void()> t_callBack_canBuild_inactive;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Neighbour indexes, anchors and marker; runs once, when the cell first becomes active (or
    // earlier, when the board needs it).
    void SetUp();
    // Finds the edge registry and the labels. This and the cell's part in the edge groups (the
    // tile on it, turning, joining, splitting) are defined with the groups, in
    // game/groups/BoardGroups.cpp.
    void BindGroups();
    bool isSetUp() const { return setUp_; }

    HexCell* Neighbour(int32_t _slot) const;
    bool IsBuilded() const { return hexState == builded; }

    // Tile on the cell.
    void InitHexMeshNodeList();
    void SetTileCanBuildStartPos(int32_t _index);
    void GetCanBuildRendererStartPos();
    void SetTileCanBuildRenderer(bool _active, int32_t _firstOrSecond);
    bool CheckIfTileHaveNeighbour(int32_t _index) const;
    void CheckTileCanBuildRendererInNeigbours();
    void MeshPositionOnStart_Anim();
    void MeshPositionOnFinish_Anim();
    void MeshPositionOnReplace_Anim();
    void MeshPositionOnCancelReplace_Anim();
    void EaseMeshOnCancel();
    void SetTileCanBuildActive();
    void SetTileCanBuildInactive();
    void FinishBuildingEvent();

    // Turning.
    void RotateNodes();
    void MoveForwardNodes();
    void MoveBackwardNodes();

    // Groups with the neighbours.
    void ChangeLocalNodeGroupsInNeighbour(bool _reload, bool _replaceHex);
    void UpdateNodeGroupsAround_Additional();
    void ChangeNeighboursInNeighbours();
    void RemoveNodesGroups(bool _replaceHex);
    void DelayNeighbourChange();
    // Runs a re-join that is still waiting for its 0.1 s at once (the tile is being accepted).
    void FlushDelayedNeighbourChange();
    // The hints of the edges the tile meets: its matching groups' tint, and an edge glow where an
    // edge meets a different one (only with _glows).
    void ShowNodeToConnect(bool _glows = true);

    // Board-space (x, z) of an edge anchor; cells never move, so this is fixed.
    eng::Vec2 AnchorXZ(int32_t _posInHex) const { return anchorXZ_[size_t(_posInHex & 7) % 6]; }

  private:
    void Step(bool _forward, bool _glows = true);
    // The runs connected to (_start, _edge) that carry _from take _to; see the .cpp.
    void RenumberConnected(HexCell* _start, int32_t _edge, int32_t _from, int32_t _to, bool _enterSelf);
    void SeparateOwnRuns();
    // The tile standing on the cell, its running movement brought to its end first.
    eng::Transform* SettledTileTransform() const;

    std::array<eng::Vec2, 6> anchorXZ_{};
    eng::RoutineHandle rejoin_;
    eng::Vec3 markerRestPos_{};
    bool setUp_ = false;
};
