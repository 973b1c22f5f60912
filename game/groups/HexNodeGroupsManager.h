#pragma once
// The registry of every registered tile edge and the queries on it: joining and splitting of
// groups go through it, it judges groups open, closed or wrong, and it gives the edge buildings
// their hint looks.
#include <cstdint>
#include <string>
#include <vector>

#include "game/groups/Node.h"
#include "game/groups/NodeList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Mesh.h"
#include "platform/time/Routine.h"

namespace eng {
class Canvas;
}

class HexGrid;
class HexCell;
class HexNodeGroupsLabelsManager;
class DataContainer;
class Ads_Controller;
class World_CoinPopup;

class HexNodeGroupsManager : public eng::Component {
  public:
    static HexNodeGroupsManager* instance;
    static HexNodeGroupsManager* Instance() { return instance; }

    // One open edge where the chosen card's tile could connect (cell, edge), raised by
    // ShowPossibleConnections once per marker to show; the placement controller puts the markers.
    static eng::Event<HexCell*, int32_t> possibleConnection;

    // Group numbers a tile draws for its local groups, and a split for the parts it leaves.
    static constexpr int32_t kLocalNrMin = 0;
    static constexpr int32_t kSplitNrMin = 1;
    static constexpr int32_t kNrEnd = 9999;  // draws are below this

    NodeList nodes;
    eng::MaterialId material_building_normal = -1;
    eng::MaterialId material_building_highlight = -1;
    eng::MaterialId material_building_grey = -1;
    HexGrid* hexGrid = nullptr;
    HexNodeGroupsLabelsManager* hexNodeGroupsLabelsManager = nullptr;
    DataContainer* dataC = nullptr;
    Ads_Controller* adsC = nullptr;
    eng::Template prefab_coinPopup;
    std::string feedback_groupClosed = "group_closed";  // a group the player closed
    eng::Canvas* hexGridCanvas = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- registry ----
    void AddOrReplaceGlobalNode(Node _node);
    int32_t CheckIfNodeHaveneighbour(int32_t _hexIndex, int32_t _posInHex);
    void MoveForwardGlobalNodes(int32_t _hexIndex);
    void MoveBackwardGlobalNodes(int32_t _hexIndex);
    void UpdateNrOfGlobalNode(int32_t _hexIndex, int32_t _posInHex, int32_t _groupNr);
    void RemoveGlobalNodes(int32_t _hexIndex);
    int32_t FindNodeIdxByIndexAndPos(int32_t _hexIndex, int32_t _posInHex) const;
    int32_t FindNodeIdxByNumber(int32_t _groupNr) const;
    eng::Vec3 GetGroupAveragePosition(int32_t _groupNr) const;

    // ---- closed and wrong groups, hints ----
    int32_t CheckAllNodesNeighbours(int32_t _groupNr) const;
    void CheckIfNodesGroupsWrong();
    void SetGroupWrong(int32_t _nr);
    void ShowNodeToConnect(int32_t _groupNr);
    void HideNodeToConnect(int32_t _groupNr);
    void HideAllNodesGroupToConnect();
    eng::Routine ShowNodeGreyscaleCoroutine(int32_t _groupNr);
    void ShowNodeGreyscale(int32_t _groupNr);
    // The open edges of the board that match a card (catalogue index _nr1, attached node _nr2 or
    // -1), as places (cell * 6 + edge), one per marker, in the order markers are shown.
    void PossibleConnections(int32_t _nr1, int32_t _nr2, std::vector<int32_t>& _places);
    void ShowPossibleConnections(int32_t _nr1, int32_t _nr2);

    // ---- coin popups of closed groups ----
    void SpawnWorldCoinPopup(int32_t nr, int32_t amount, int32_t id);
    void SpawnWorldCoinPopup_Load(int32_t nr, int32_t id);
    // Both of the above: a popup of group `nr` offering `firstAmount` of edge value `id`'s type,
    // registered with the economy state; null when the group already has one.
    World_CoinPopup* CreateCoinPopup(int32_t nr, double firstAmount, bool firstTime, int32_t id);

    // ---- used by the cells and tiles ----
    // A group number nobody carries, drawn uniformly from [_min, 9999); `_taken` lists numbers
    // that are spoken for though not registered yet.
    int32_t DrawGroupNumber(int32_t _min, const int32_t* _taken = nullptr, int32_t _takenCount = 0);
    // The record at that place gets hasNeigbour = _value (none registered: nothing).
    void SetNodeNeighbour(int32_t _hexIndex, int32_t _posInHex, int32_t _value);
    // Every record of the group gets closedGroup.
    void SetGroupClosed(int32_t _groupNr);
    // The wrong-group check 0.01 s from now.
    void CheckIfNodesGroupsWrongSoon();
    // The labels of a group must be judged again by the next wrong-group check.
    void MarkGroupDirty(int32_t _groupNr);
    // Type of the group's last record in list order, -1 if none.
    int32_t GroupProductionType(int32_t _groupNr) const;

  private:
    // Edge values the tiles of catalogue entry _nr carry (the entry's index + 1 when the catalogue
    // does not say); how many, at most six.
    int32_t CardEdgeValues(int32_t _nr, int32_t _out[6]);
    eng::Routine ShowNodeToConnectRoutine(int32_t _groupNr);
    void Tint(int32_t _hexIndex, int32_t _posInHex, int _look);  // 0 normal, 1 highlight, 2 grey
    void WriteRecord(int32_t _slot, const Node& _n);
    void Move(int32_t _hexIndex, int32_t _step);
    eng::Vec2 Anchor(int32_t _hexIndex, int32_t _posInHex) const;
    void LookUp();

    std::vector<int32_t> dirtyGroups_;
    std::vector<uint8_t> dirtyFlag_;
    std::vector<int32_t> greyDirty_;
    std::vector<uint8_t> greyDirtyFlag_;
    std::vector<int32_t> tintedCells_;  // cells whose tile may have an edge that is not normal
    std::vector<uint8_t> tintedFlag_;
    std::vector<int32_t> scratch_;
    bool fullRangeWarned_ = false;
};
