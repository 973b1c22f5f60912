#pragma once
// The placement controller: puts the castle on its cell at start, turns the chosen stack card into
// a tile on the tapped cell, turns it in 60 degree steps, accepts or cancels it, rebuilds stored
// tiles, and keeps the pool of possible-connection markers.
//
// Taps, buttons and cards come in at any moment; calls that come at the wrong moment are ignored
// by the guard flags below.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/BoardPlacement.h"
#include "game/board/HexGrid.h"
#include "game/placement/TileSeating.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class GameObject;
class RectTransform;
class Transform;
class ParticleSystem;
}  // namespace eng

class HexGrid;
class HexCell;
class HexNodeGroupsManager;
class HexNodeGroupsLabelsManager;
class DataContainer;
class UI_HexTiles_Stack_New;
class UI_Panel_BuildButtons;

class HexTilesBuilder : public eng::Component, public BoardPlacement {
  public:
    static constexpr int kCastleCellIndex = HexGrid::kCastleCellIndex;

    static HexTilesBuilder* instance;
    static HexTilesBuilder* Instance() { return instance; }

    // A card was chosen (catalogue index of its type, of its attached node or -1).
    static eng::Event<int, int> buildingModeON;
    // The end of every accept, cancel, loaded tile, and 0.1 s after every turn step.
    static eng::Event<> finishBuilding;
    // A stored island stands and its group labels were judged (closed, wrong, open).
    static eng::Event<> storedLabelsJudged;

    // Called when a turn animation ends; holds UnlockRotation while the controller is enabled.
    std::function<void()> tweenCallback;

    DataContainer* dataC = nullptr;
    HexGrid* hexGrid = nullptr;
    HexNodeGroupsManager* hexNodeGroupsManager = nullptr;
    HexNodeGroupsLabelsManager* hexNodeGroupsLabelsManager = nullptr;
    UI_HexTiles_Stack_New* ui_hexTiles_stack_new = nullptr;

    eng::RectTransform* panel_buildButtons = nullptr;
    UI_Panel_BuildButtons* uiPanelBuildButtons = nullptr;

    bool buildingMode = false;
    bool placedTileMode = false;
    bool pickTileBlocked = false;
    bool canPlace = true;
    bool canRotate = true;
    int rotation_Y = 0;

    // A tile is about to stand on this cell, or a built one is lifted off it for replacement:
    // whoever moves the view brings the cell and its neighbours into it (and only moves as far
    // as that needs). Nothing is raised when a placement or a replacement is cancelled.
    eng::Event<HexCell*> showCellAsked;
    std::string feedback_camera_shake = "camera_shake";

    eng::Weak<eng::GameObject> inst;
    eng::Weak<eng::GameObject> inst_child;
    eng::Weak<eng::GameObject> replacedHex;
    HexCell* actualCell = nullptr;

    eng::Template building_castle;
    eng::ParticleSystem* particle_spawnBuilding = nullptr;

    eng::Template prefab_possibleConnection;
    std::vector<eng::GameObject*> list_possibleConnections;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Castle.
    void PlaceCastleOnStart();
    void PlaceCastleOnStart2();
    void FinishPlacingCastle();

    // Placement.
    void SetBuildingMode(int _nr1, int _nr2);
    // The chosen card is put down: building mode ends and its markers go; nothing is placed.
    void ExitBuildingMode();
    // Whether the tap was taken: false while placing is blocked or when the chosen card has no
    // tile, and then nothing has changed.
    bool PlaceBuilding(HexCell* _cell);
    void PlaceBuilding2();
    // One turn step per call. A step asked while a turn runs, or before the tile stands on its
    // cell, waits its turn: each runs after the one before (up to kMaxQueuedTurns waiting).
    void RotateBuilding(std::string_view _L_R);
    static constexpr size_t kMaxQueuedTurns = 5;
    // Turn steps waiting to run.
    size_t queuedTurns() const { return queuedTurns_.size(); }
    // Whether a turn asked now would be taken (run or queued).
    bool TurnWouldBeTaken() const;
    void UnlockRotation();
    void FinishBuildingEvent();
    void FinishPlacingBuilding();
    void CancelBuild();
    void InvokeWrongGroupsCheck();
    void PlayPlaceParticle();

    // Labels.
    void ManageLabelsInCell(HexCell* _cell, bool _loaded);

    // Stored tiles.
    void PlaceBuildingFromLoad(int _i);
    void ManageAllLabelsAfterLoad();
    void StoredIslandRebuilt(size_t _tiles);
    void WelcomeBack();

    // Replacement of a built tile (HexTilesBuilder_Replace.cpp): offered by a long press, then
    // put back or taken off the board and returned to the stack.
    void ReplaceBuilding(HexCell* _cell);
    void CancelReplaceBuilding();
    void AcceptReplaceBuilding();
    // A tile is lifted and offered for replacement.
    bool replaceMode() const { return replaceMode_; }

    // Connection markers.
    void CreatePossibleConnectionsPool();
    void ShowPossibleConnection(HexCell* _cell, int _posInHex);
    void HidePossibleConnections();
    int ActivePossibleConnections() const;

    // The tile of the current placement stands on its cell (0.41 s after the tap) and may be
    // turned, accepted or cancelled.
    bool tileStanding() const { return tileStanding_; }
    // Number of tiles accepted by the player in this scene (stored tiles rebuilt on load excluded).
    int acceptedTiles() const { return acceptedTiles_; }
    // An attached node on edge _pos of type _id is one a tile can carry: an edge of the tile and a
    // type of the catalogue that has a node mesh.
    bool AttachedNodeKnown(int _pos, int _id);

    // The board's questions about the placement in progress.
    bool TileWaiting() const override;
    bool PlacingAllowed() const override;
    bool CardChosen() const override;
    bool PlaceTileOn(HexCell* _cell) override;
    void OfferTile(HexCell* _cell) override { ReplaceBuilding(_cell); }
    void TileNotOffered(HexCell* _cell, NoOffer _why) override;
    // What the player is told when a long-pressed tile cannot be offered.
    static constexpr const char* kCastleStaysText = "notice.castleStays";  // keys in the text tables
    static constexpr const char* kClosedGroupStaysText = "notice.closedGroupStays";
    static constexpr const char* kTileWaitingText = "notice.tileWaiting";
    int TutorialStep() const override;

  private:
    eng::GameObject* InstantiateBuilding(int _groupNr, int _tileNr);
    void Turn(bool _right);
    void RunQueuedTurn();
    void AttachNode(TileSeating::Tile& _tile, int _pos, int _id);
    eng::GameObject* NewPossibleConnection();
    void LookUpReferences();
    bool CanFinishOrCancel(const char* what) const;
    eng::Routine PlacingBlock();

    eng::RoutineHandle placingBlock_;
    HexCell* castleCell_ = nullptr;
    // The castle being seated: `inst` may meanwhile hold a stored tile that a load placed in the
    // same frame (a long first frame brings both timers due together).
    eng::Weak<eng::GameObject> castle_;
    bool tileStanding_ = false;
    bool replaceMode_ = false;
    std::deque<bool> queuedTurns_;  // waiting turn steps, true for a step to the right
    int acceptedTiles_ = 0;
    eng::EventToken tokens_[4] = {};
    eng::Subscription loadSubs_[2], turningSub_;
};
