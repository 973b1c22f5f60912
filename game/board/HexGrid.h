#pragma once
// The board: the cells, the current cell of the placement in progress, the buildable marks
// around each newly built tile, and the pool of edge-glow markers.
#include <array>
#include <cstdint>
#include <vector>

#include "game/hex/HexCoordinates.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Mesh.h"

namespace eng {
class Canvas;
class GameObject;
}  // namespace eng

class HexCell;
class UI_Tutorial;
class UI_Indicator_circle;

class HexGrid : public eng::Component {
  public:
    static HexGrid* instance;
    static HexGrid* Instance() { return instance; }

    // The castle's fixed cell; its tile is never offered for replacement.
    static constexpr int32_t kCastleCellIndex = 1275;

    // Raised when a requested finishBuilding is due (RequestFinishBuilding, 0.1 s after the
    // request); the placement controller answers it by raising its finishBuilding. With nobody
    // subscribed the board clears its visit marks itself.
    static eng::Event<> finishBuildingDue;

    int32_t width = 50;
    int32_t height = 50;
    eng::Template cellTemplate;  // empty: the standard cell (marker and six edge anchors)
    std::vector<HexCell*> cells;
    HexCoordinates coordinates;
    int32_t tempIndex = 0;
    std::array<int32_t, 7> indexes{};
    bool firstBuild = true;
    eng::Canvas* gridCanvas = nullptr;
    UI_Indicator_circle* ind_circle = nullptr;
    eng::Template glowTemplate;  // empty: the standard glow marker
    std::vector<eng::GameObject*> hex_edge_glows;
    eng::MaterialId hexGlow_mat_red = -1;

    UI_Tutorial* tutorial = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // These three act on the current cell (tempIndex, coordinates) and forward to the forms below.
    void FinishPlacingBuilding();
    void SetMeshController(eng::GameObject* _meshObject);
    void RemoveMeshController();
    // The same for a given cell; the current cell fields are left as they are.
    void FinishPlacingBuilding(HexCell* _cell);
    void SetMeshController(HexCell* _cell, eng::GameObject* _meshObject);
    void RemoveMeshController(HexCell* _cell);
    void MarkCellsAround(HexCoordinates _coords);
    HexCell* FindCellByPosition(eng::Vec2 _pos);
    eng::GameObject* PickGlowObjects();
    void ResetGlowObjects();

    // Cell index of a coordinate pair, or -1 when it lies off the board.
    int32_t IndexOf(HexCoordinates _c) const;
    // The cell at an index, or null for an index off the board.
    HexCell* GetCell(int32_t _index) const {
        return _index >= 0 && size_t(_index) < cells.size() ? cells[size_t(_index)] : nullptr;
    }
    int32_t cellCount() const { return width * height; }

    // Visit marks of group spreading: the board keeps the list of marked cells, so clearing them
    // (at the placement controller's finishBuilding) touches only those.
    void MarkUpdated(HexCell* _cell);
    void ClearUpdatedMarks();
    // A finishBuilding raise 0.1 s from now (one per moment, however many cells ask).
    void RequestFinishBuilding();

    static void BuildStandardCell(eng::GameObject& root);
    static void BuildStandardGlow(eng::GameObject& root);

  private:
    eng::Subscription limitsSub_;
    void CreateCells();
    void CreateGlowPool();

    std::vector<HexCell*> marked_;
    int64_t finishRequestDue_ = -1;
};
