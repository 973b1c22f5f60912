/*
 * Lays hexagonal tiles on the board, carries a tapped one through to accept or cancel, replays a
 * stored island and sets up the castle at the start. PlaceBuilding creates the object,
 * PlaceBuilding2 seats it a moment later, turns run one at a time through a queue, and
 * FinishPlacingBuilding or CancelBuild ends the episode and blocks placing for a short while. The
 * castle and stored tiles go through the same seating call but need no accept. The flags
 * placedTileMode, tileStanding_, canRotate and canPlace decide which step may run, and
 * finishBuilding is raised after a turn, an accept, a cancel or a stored tile.
 */
#include "game/placement/HexTilesBuilder.h"

#include <cmath>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/PlacementTiming.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/guidance/UI_Tutorial_ButtonBlock.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/SavingScript.h"
#include "game/placement/TileSeating.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_BuildButtons.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

HexTilesBuilder* HexTilesBuilder::instance = nullptr;
// Carries the card's group number and its attached node id, -1 when it has none.
eng::Event<int, int> HexTilesBuilder::buildingModeON;
// Raised on accept and cancel, after each stored tile is laid, shortly after each turn, and
// whenever the grid asks for it.
eng::Event<> HexTilesBuilder::finishBuilding;
// Raised once the labels of a replayed island are judged; an island without stored tiles does not
// raise it.
eng::Event<> HexTilesBuilder::storedLabelsJudged;

// ---- lifecycle ----

void HexTilesBuilder::Awake() {
    instance = this;
    BoardPlacement::current = this;
    // A stored island is laid again tile by tile as the economy state replays its list.
    loadSubs_[0] = eng::Subscription(DataContainer::rebuildStoredTile, [this](int32_t i) { PlaceBuildingFromLoad(i); });
    loadSubs_[1] = eng::Subscription(DataContainer::storedIslandRebuilt, [this](size_t n) { StoredIslandRebuilt(n); });
    // The guided turning step counts every turn tap the tile takes: a tap during a turn waits its
    // turn and counts; only one that finds the queue full is lost.
    turningSub_ = eng::Subscription(UI_Tutorial_ButtonBlock::tileTurningAsked, [this](bool& _turning) {
        // Only sets the flag and never clears it, so the answer of another listener stands.
        if (placedTileMode && !TurnWouldBeTaken()) _turning = true;
    });
}

void HexTilesBuilder::OnDestroy() {
    // The subscribed lambdas capture this, so they must be gone before the object is.
    for (auto& s : loadSubs_) s.Reset();
    turningSub_.Reset();
    // Cleared only if still ours: another builder may have registered itself in its own Awake
    // before this one is destroyed.
    if (instance == this) instance = nullptr;
    if (BoardPlacement::current == this) BoardPlacement::current = nullptr;
}

void HexTilesBuilder::OnEnable() {
    // Turn's tween calls through this member and tests it first, so a tween that ends after
    // OnDisable does not reach a disabled builder.
    tweenCallback = [this] { UnlockRotation(); };
    // The board and the registry report through events; the controller answers them. The board's
    // visit marks are cleared first at every finishBuilding, and the markers of a chosen card are
    // put first when it is chosen, as when the board and the registry subscribed themselves.
    tokens_[0] = finishBuilding.Subscribe([this] {
        if (HexGrid* g = hexGrid ? hexGrid : HexGrid::Instance()) g->ClearUpdatedMarks();
    });
    tokens_[1] = buildingModeON.Subscribe([this](int a, int b) {
        HexNodeGroupsManager* r = hexNodeGroupsManager ? hexNodeGroupsManager : HexNodeGroupsManager::Instance();
        if (r && r->isActiveAndEnabled()) r->ShowPossibleConnections(a, b);
    });
    tokens_[2] = HexNodeGroupsManager::possibleConnection.Subscribe(
        [this](HexCell* _cell, int32_t _posInHex) { ShowPossibleConnection(_cell, _posInHex); });
    // The grid does not raise finishBuilding itself; its request is passed on here.
    tokens_[3] = HexGrid::finishBuildingDue.Subscribe([this] { FinishBuildingEvent(); });
}

void HexTilesBuilder::OnDisable() {
    tweenCallback = nullptr;
    finishBuilding.Unsubscribe(tokens_[0]);
    buildingModeON.Unsubscribe(tokens_[1]);
    HexNodeGroupsManager::possibleConnection.Unsubscribe(tokens_[2]);
    HexGrid::finishBuildingDue.Unsubscribe(tokens_[3]);
    for (auto& t : tokens_) t = 0;
}

// Covers both a freshly laid tile that awaits accept or cancel and a built one lifted for
// replacement.
bool HexTilesBuilder::TileWaiting() const { return placedTileMode || replaceMode_; }
// No tile goes down while a built one is lifted for replacement: the episode owns `actualCell`.
bool HexTilesBuilder::PlacingAllowed() const { return canPlace && !replaceMode_; }
bool HexTilesBuilder::CardChosen() const { return buildingMode; }
bool HexTilesBuilder::PlaceTileOn(HexCell* _cell) { return PlaceBuilding(_cell); }

// Fills only the fields that are still null, so references set beforehand are kept. The entry
// points call it again because a stored tile or a tap may come before Start, or after a singleton
// that was absent in Start has appeared.
void HexTilesBuilder::LookUpReferences() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!hexGrid) hexGrid = HexGrid::Instance();
    if (!hexNodeGroupsManager) hexNodeGroupsManager = HexNodeGroupsManager::Instance();
    if (!hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager = HexNodeGroupsLabelsManager::Instance();
    if (!ui_hexTiles_stack_new) ui_hexTiles_stack_new = UI_HexTiles_Stack_New::Instance();
}

void HexTilesBuilder::Start() {
    LookUpReferences();
    if (panel_buildButtons && !uiPanelBuildButtons)
        uiPanelBuildButtons = panel_buildButtons->gameObject()->GetComponent<UI_Panel_BuildButtons>();
    rotation_Y = 0;
    PlaceCastleOnStart();
    list_possibleConnections.clear();
    CreatePossibleConnectionsPool();
}

// ---- castle ----

void HexTilesBuilder::PlaceCastleOnStart() {
    if (!hexGrid || HexTilesBuilder::kCastleCellIndex >= int(hexGrid->cells.size())) {
        eng::Log::Error("placement: no board cell for the castle");
        return;
    }
    if (!building_castle) {
        eng::Log::Error("placement: no castle template");
        return;
    }
    // The castle shares actualCell and inst with ordinary tiles, and a stored tile replayed before
    // the delayed steps run overwrites both. castleCell_ and castle_ hold the castle's own pair,
    // and those steps read only them.
    actualCell = hexGrid->cells[size_t(kCastleCellIndex)];
    castleCell_ = actualCell;
    eng::GameObject* obj = gameObject()->scene()->Instantiate(building_castle, nullptr, "Castle");
    obj->transform().SetPosition(transform().position());
    obj->transform().localRotation = eng::Quat::Identity();
    obj->SetActive(true);
    inst = obj;
    castle_ = obj;
    eng::Invoke(
        this, "PlaceCastleOnStart2", [this] { PlaceCastleOnStart2(); }, 0.01f);
}

// Second of three castle steps, each 0.01 s after the one before: create, seat on the cell, finish
// on the grid. It stops quietly if the object or the cell is gone by then.
void HexTilesBuilder::PlaceCastleOnStart2() {
    eng::GameObject* obj = castle_.get();
    HexCell* cell = castleCell_;
    if (!obj || !cell) return;
    TileSeating::Tile tile;
    tile.object = obj;
    tile.cell = cell;
    tile.position = cell->transform().position();
    inst_child = TileSeating::Seat(TileSeating::Kind::castle, tile, *hexGrid, *hexNodeGroupsManager);
    eng::Invoke(
        this, "FinishPlacingCastle", [this] { FinishPlacingCastle(); }, 0.01f);
}

void HexTilesBuilder::FinishPlacingCastle() {
    HexCell* cell = castleCell_;
    if (!cell) return;
    // The grid is given the cell's coordinates and index by hand before it finishes the castle;
    // the accept and load paths call the same grid method without this.
    hexGrid->coordinates = cell->coordinates;
    hexGrid->tempIndex = cell->index;
    hexGrid->FinishPlacingBuilding(cell);
    actualCell = nullptr;
}

// ---- choosing a card ----

void HexTilesBuilder::SetBuildingMode(int _nr1, int _nr2) {
    // The old card's markers go first, because the event below puts up the new card's; the other
    // way round the new ones would be hidden at once.
    HidePossibleConnections();
    buildingMode = true;
    buildingModeON.Raise(_nr1, _nr2);
}

void HexTilesBuilder::ExitBuildingMode() {
    if (placedTileMode) return;  // the card of a waiting tile stays chosen until accept or cancel
    HidePossibleConnections();
    buildingMode = false;
}

// ---- placing ----

eng::GameObject* HexTilesBuilder::InstantiateBuilding(int _groupNr, int _tileNr) {
    LookUpReferences();
    // A null result means the group or tile number is outside the catalogue or its template slot
    // is empty. Both callers test for it before they change any placement state, so a bad number
    // costs only a log line.
    if (!dataC || _groupNr < 0 || size_t(_groupNr) >= dataC->buildingsList.size()) return nullptr;
    const auto& prefabs = dataC->buildingsList[size_t(_groupNr)].tiles_prefabs;
    if (_tileNr < 0 || size_t(_tileNr) >= prefabs.size() || !prefabs[size_t(_tileNr)]) return nullptr;
    return gameObject()->scene()->Instantiate(prefabs[size_t(_tileNr)], nullptr,
                                              "Tile " + std::to_string(_groupNr) + "/" + std::to_string(_tileNr));
}

// True only for an edge from 0 to 5 and an id that lies inside both catalogue lists and has a mesh
// in its slot. AttachNode indexes the slots without a check, so it may be called only after this
// has said yes.
bool HexTilesBuilder::AttachedNodeKnown(int _pos, int _id) {
    LookUpReferences();
    if (_pos < 0 || _pos > 5 || _id < 0 || !dataC) return false;
    return size_t(_id) < dataC->buildingsList.size() && size_t(_id) < dataC->aloneNodes_slot.size() &&
           bool(dataC->aloneNodes_slot[size_t(_id)]);
}

void HexTilesBuilder::AttachNode(TileSeating::Tile& _tile, int _pos, int _id) {
    _tile.attachedPos = _pos;
    // The tile carries the id shifted up by one: id 0 becomes 1 and id 4 becomes 5.
    _tile.attachedValue = _id + 1;
    // Points into the data container's list and does not copy the mesh, so the list must not be
    // resized before the tile is seated.
    _tile.attachedMesh = &dataC->aloneNodes_slot[size_t(_id)];
}

bool HexTilesBuilder::PlaceBuilding(HexCell* _cell) {
    // Every refusal comes before the first state change, so a false return leaves the builder as
    // it was. Only after the object exists are the flags switched over.
    if (!PlacingAllowed()) return false;
    LookUpReferences();
    if (!_cell || !ui_hexTiles_stack_new) return false;
    eng::GameObject* obj =
        InstantiateBuilding(ui_hexTiles_stack_new->activeGroupNr, ui_hexTiles_stack_new->activeTileNr);
    if (!obj) {
        eng::Log::Error("placement: no tile template for card " + std::to_string(ui_hexTiles_stack_new->activeGroupNr) +
                        "/" + std::to_string(ui_hexTiles_stack_new->activeTileNr) + "; tap ignored");
        return false;
    }
    // Stays false while the tile waits, which refuses a second tap; PlacingBlock sets it again
    // after the accept or cancel.
    canPlace = false;
    actualCell = _cell;
    placedTileMode = true;
    pickTileBlocked = true;
    // Until the tile is seated, turns are only queued, and accept and cancel are refused.
    tileStanding_ = false;
    queuedTurns_.clear();

    showCellAsked.Raise(_cell);
    if (panel_buildButtons) panel_buildButtons->gameObject()->SetActive(true);
    if (uiPanelBuildButtons) uiPanelBuildButtons->Feedback_Panel_Show();

    inst = obj;
    eng::Invoke(
        this, "PlaceBuilding2", [this] { PlaceBuilding2(); }, PlacementTiming::kSeatDelay);
    // Only tutorial steps 4 and 7 are advanced by laying a tile; at other steps the tutorial is
    // left alone.
    if (UI_Tutorial* t = UI_Tutorial::Instance(); t && t->Running() && (t->tutNr == 7 || t->tutNr == 4))
        t->TutorialStep_Next();
    return true;
}

// Gives -1 when there is no tutorial or it is not running, so callers need not test for either.
int HexTilesBuilder::TutorialStep() const {
    const UI_Tutorial* t = UI_Tutorial::Instance();
    return t && t->Running() ? t->tutNr : -1;
}

void HexTilesBuilder::PlaceBuilding2() {
    eng::GameObject* obj = inst.get();
    HexCell* cell = actualCell;
    // The call arrives after a delay, so the object, the cell and the waiting state are all tested
    // again before seating.
    if (!obj || !cell || !placedTileMode) return;
    TileSeating::Tile tile;
    tile.object = obj;
    tile.cell = cell;
    tile.position = cell->transform().position();
    // The attached node is read from the card now, at seating, and not at the tap; -1 in either
    // value means the card has none.
    int pos = ui_hexTiles_stack_new->active_attachedNodePos;
    int id = ui_hexTiles_stack_new->active_attachedNodeID;
    if (pos != -1 && id != -1) {
        if (AttachedNodeKnown(pos, id)) AttachNode(tile, pos, id);
        else
            eng::Log::Warning("placement: the card's attached node " + std::to_string(id) + " on edge " +
                              std::to_string(pos) + " is not one a tile can carry; node dropped");
    }
    // The returned child is the part that Turn rotates; the outer object keeps its own rotation.
    inst_child = TileSeating::Seat(TileSeating::Kind::placement, tile, *hexGrid, *hexNodeGroupsManager);
    tileStanding_ = true;
    RunQueuedTurn();  // turns tapped while the tile dropped in
}

// ---- turning ----

bool HexTilesBuilder::TurnWouldBeTaken() const {
    // A step runs at once or waits in the queue while there is room.
    return placedTileMode && actualCell && queuedTurns_.size() < kMaxQueuedTurns;
}

void HexTilesBuilder::RotateBuilding(std::string_view _L_R) {
    const bool right = _L_R == "R";
    if (!right && _L_R != "L") {
        eng::Log::Warning("placement: unknown turn direction '" + std::string(_L_R) + "'");
        return;
    }
    // Refuses before any button feedback, so a tap lost to a full queue does not look accepted.
    if (!TurnWouldBeTaken()) return;
    if (uiPanelBuildButtons) uiPanelBuildButtons->Feedback_ButtonRotate(right ? 1 : -1);
    // A tap while a turn runs or the tile still drops in is not lost: it waits its turn.
    if (!canRotate || !tileStanding_ || !queuedTurns_.empty()) {
        // A tap also waits when earlier ones are still queued, which keeps the turns in the order
        // they were tapped.
        queuedTurns_.push_back(right);
        return;
    }
    Turn(right);
}

// Takes one step only. The rest follow because each finished turn calls UnlockRotation, which
// comes back here, until the queue is empty.
void HexTilesBuilder::RunQueuedTurn() {
    if (queuedTurns_.empty() || !canRotate || !placedTileMode || !tileStanding_ || !actualCell) return;
    const bool right = queuedTurns_.front();
    queuedTurns_.pop_front();
    Turn(right);
}

void HexTilesBuilder::Turn(bool _right) {
    // Locks out further turns as well as accept and cancel until UnlockRotation.
    canRotate = false;
    hexNodeGroupsManager->HideAllNodesGroupToConnect();

    if (_right) {
        rotation_Y += 1;
        // The count is signed and runs from -5 to 5, so a sixth step either way is a full circle
        // and gives 0: 5 + 1 becomes 0, and so does -5 - 1. One step left is -1 and not 5, though
        // the tile then faces the same way.
        if (rotation_Y > 5) rotation_Y = 0;
    } else {
        rotation_Y -= 1;
        if (rotation_Y < -5) rotation_Y = 0;
    }
    bool animated = false;
    if (eng::GameObject* child = inst_child.get()) {
        eng::Vec3 euler = child->transform().localEulerAngles();
        // One step is a sixth of a circle. FastBeyond360 lets the target pass 360, so a step from
        // 300 to 360 goes on in the same direction and does not spin back to 0.
        euler.y += _right ? 60.0f : -60.0f;
        auto* self = this;
        eng::Tween::LocalRotate(child, euler, PlacementTiming::kTurn, eng::RotateMode::FastBeyond360)
            .SetEase(eng::Ease::InOutBack)
            .SetTarget(child)
            .OnComplete([self] {
                if (self->tweenCallback) self->tweenCallback();
            });
        animated = true;
    }
    // The cell's rotation and edge nodes change at once, while the model is still turning. The
    // groups are thus already those of the new position when the delayed finishBuilding is raised.
    actualCell->tileRotation = rotation_Y;
    if (_right) actualCell->MoveForwardNodes();
    else actualCell->MoveBackwardNodes();
    eng::Invoke(
        this, "FinishBuildingEvent", [this] { FinishBuildingEvent(); }, PlacementTiming::kFinishRequest);
    // Without this a tile that has no child would leave canRotate false, and no turn, accept or
    // cancel could follow. With queued turns it calls back into Turn, at most once per queued
    // step.
    if (!animated) UnlockRotation();  // nothing to animate: the step is done at once
}

void HexTilesBuilder::UnlockRotation() {
    canRotate = true;
    RunQueuedTurn();
}

void HexTilesBuilder::FinishBuildingEvent() { finishBuilding.Raise(); }

// ---- accepting and cancelling ----

bool HexTilesBuilder::CanFinishOrCancel(const char* /*what*/) const {
    // Only a tile that stands on its cell, and not while it turns: a turn splits the tile's groups
    // from its neighbours and joins them again 0.1 s later.
    return placedTileMode && tileStanding_ && canRotate && queuedTurns_.empty() && actualCell && inst.get();
}

// Opens placing again only after the pause, so the tap that accepts or cancels does not lay the
// next tile as well. Both callers stop the earlier run first, since a leftover one would end the
// new pause too soon.
eng::Routine HexTilesBuilder::PlacingBlock() {
    canPlace = false;
    co_await eng::Seconds{PlacementTiming::kPlacingBlock};
    canPlace = true;
}

void HexTilesBuilder::FinishPlacingBuilding() {
    if (!CanFinishOrCancel("accept")) return;
    HexCell* cell = actualCell;
    eng::GameObject* tile = inst.get();

    // The grid closes the cell first; the labels, the stored list and the card's count come after
    // it.
    hexGrid->FinishPlacingBuilding(cell);
    if (uiPanelBuildButtons) {
        uiPanelBuildButtons->Feedback_ButtonAccept();
        uiPanelBuildButtons->Feedback_Panel_Hide();
        uiPanelBuildButtons->ButtonBlock("accept");
    }
    cell->MeshPositionOnFinish_Anim();
    // The camera shake is left out when the player has chosen reduced motion.
    if (!PlayerSettings::Get().reducedMotion()) eng::Feedback::Default().Play(feedback_camera_shake);
    hexGrid->ResetGlowObjects();

    eng::Vec3 tilePos = tile->transform().position();
    // The emitter is moved now but plays 0.4 s later, so PlayPlaceParticle needs no knowledge of
    // the tile.
    if (particle_spawnBuilding) particle_spawnBuilding->transform().SetPosition(tilePos);
    eng::Invoke(
        this, "PlayPlaceParticle", [this] { PlayPlaceParticle(); }, 0.4f);

    placingBlock_.Stop();
    placingBlock_ = eng::StartRoutine(this, PlacingBlock());
    hexNodeGroupsManager->HideAllNodesGroupToConnect();
    ManageLabelsInCell(cell, false);
    ui_hexTiles_stack_new->DecreaseNrOfTilesInCard();
    // Board x and z are stored as a flat pair, and PlaceBuildingFromLoad puts them back at height
    // 0: a tile at (3, 0, -2) is stored as (3, -2). This must come before the attached node and
    // rotation_Y are reset below, or the record would lose them.
    dataC->AddHexTile(eng::Vec2{tilePos.x, tilePos.z}, ui_hexTiles_stack_new->activeGroupNr,
                      ui_hexTiles_stack_new->activeTileNr, ui_hexTiles_stack_new->active_attachedNodePos,
                      ui_hexTiles_stack_new->active_attachedNodeID, rotation_Y);
    // With no card chosen any more, the attached node is used up. While a card stays chosen it is
    // kept, because the event further down passes its id on for the new markers.
    if (!buildingMode) {
        ui_hexTiles_stack_new->active_attachedNodePos = -1;
        ui_hexTiles_stack_new->active_attachedNodeID = -1;
    }
    HidePossibleConnections();
    // Run for a tile the player accepts; PlaceBuildingFromLoad makes no such call for a stored
    // one.
    if (auto* nodeList = tile->GetComponent<HexMeshNodeList>()) nodeList->SpecialFunctionOnStart();
    rotation_Y = 0;
    // Accepting costs one arch point unless the cell's first node value is -4.
    if (cell->nodes_values[0] != -4) dataC->RemoveArchPoints(1);
    // The flags drop before the two events below, so listeners find no tile waiting. inst and
    // actualCell still point at the accepted tile; placedTileMode is what tells whether one is
    // open. The turn queue is empty here, since CanFinishOrCancel requires it.
    placedTileMode = false;
    pickTileBlocked = false;
    tileStanding_ = false;
    ++acceptedTiles_;
    // The card still chosen goes on placing tiles: its markers come back, the new tile's open
    // edges among them.
    if (buildingMode && ui_hexTiles_stack_new)
        buildingModeON.Raise(ui_hexTiles_stack_new->activeGroupNr, ui_hexTiles_stack_new->active_attachedNodeID);
    finishBuilding.Raise();
}

// Undoes the seating without touching the card's count, the stored tile list or the arch points,
// as those change only on accept.
void HexTilesBuilder::CancelBuild() {
    if (!CanFinishOrCancel("cancel")) return;
    HexCell* cell = actualCell;
    // Gone from view at once; released at the end of the frame, after the steps below have read
    // its edge lists through the cell.
    if (eng::GameObject* tile = inst.get()) eng::Destroy(tile);
    // The tile's nodes leave their groups first, then the registry drops the cell's nodes by
    // index, and then the neighbours are updated.
    cell->RemoveNodesGroups(false);
    hexNodeGroupsManager->RemoveGlobalNodes(cell->index);
    cell->ChangeNeighboursInNeighbours();
    if (uiPanelBuildButtons) {
        uiPanelBuildButtons->Feedback_ButtonCancel();
        uiPanelBuildButtons->Feedback_Panel_Hide();
        uiPanelBuildButtons->ButtonBlock("cancel");
    }
    hexGrid->ResetGlowObjects();
    placedTileMode = false;
    tileStanding_ = false;
    queuedTurns_.clear();
    // Kept until the removal steps above are through. It has to go, though, because a cell with a
    // mesh controller counts as built when stored tiles are laid.
    hexGrid->RemoveMeshController(cell);
    cell->tileRotation = 0;  // the cell is empty again: the next tile on it starts unturned
    // The buildable look returns only if the cell is still in that state.
    if (cell->hexState == HexCell::state::canBuild) cell->SetTileCanBuildRenderer(true, 2);
    placingBlock_.Stop();
    placingBlock_ = eng::StartRoutine(this, PlacingBlock());
    rotation_Y = 0;
    pickTileBlocked = false;
    eng::Invoke(
        this, "InvokeWrongGroupsCheck", [this] { InvokeWrongGroupsCheck(); }, 0.5f);
    finishBuilding.Raise();
}

void HexTilesBuilder::TileNotOffered(HexCell* /*_cell*/, NoOffer _why) {
    // The reason picks a text key, and the castle's key also serves as the fallback for a value
    // the switch does not name.
    const char* text = kCastleStaysText;
    switch (_why) {
        case NoOffer::castle: text = kCastleStaysText; break;
        case NoOffer::closedGroup: text = kClosedGroupStaysText; break;
        case NoOffer::tileWaiting: text = kTileWaitingText; break;
    }
    if (UI_Panel_Notifications* n = UI_Panel_Notifications::Instance()) n->ShowNotificationKey(text);
}

void HexTilesBuilder::InvokeWrongGroupsCheck() {
    // Tested here because the call comes half a second after the cancel.
    if (!hexNodeGroupsManager) return;
    hexNodeGroupsManager->CheckIfNodesGroupsWrong();
    hexNodeGroupsManager->HideAllNodesGroupToConnect();
}

void HexTilesBuilder::PlayPlaceParticle() {
    if (particle_spawnBuilding) particle_spawnBuilding->Play();
}

// ---- labels ----

void HexTilesBuilder::ManageLabelsInCell(HexCell* _cell, bool _loaded) {
    hexNodeGroupsLabelsManager->JudgeGroupLabelsInCell(_cell, _loaded);
}

// ---- stored tiles ----

void HexTilesBuilder::PlaceBuildingFromLoad(int _i) {
    // Seats and finishes the tile within this one call, with no delay, buttons or waiting state. A
    // record that cannot be used is logged and skipped, so the rest of the island is still laid.
    LookUpReferences();
    if (!dataC || _i < 0 || size_t(_i) >= dataC->hexTiles.size()) return;
    // The island's labels come once it stands (ManageAllLabelsAfterLoad).
    if (hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager->HoldLabels();
    // Taken as a copy, so the values hold even if the list changes during the steps below.
    const HexTile t = dataC->hexTiles[size_t(_i)];
    HexCell* cell = hexGrid->FindCellByPosition(t.hexPos);
    if (!cell) {
        eng::Log::Warning("placement: stored tile " + std::to_string(_i) + " lies off the board; skipped");
        return;
    }
    // Of two records for the same cell the first wins; the second finds the cell built and is
    // skipped.
    if (cell->hexMeshController || cell->hexState == HexCell::state::builded) {
        eng::Log::Warning("placement: stored tile " + std::to_string(_i) + " stands on a built cell; skipped");
        return;
    }
    eng::GameObject* obj = InstantiateBuilding(t.groupNr, t.tileNr);
    if (!obj) {
        eng::Log::Warning("placement: stored tile " + std::to_string(_i) + " is of unknown kind " +
                          std::to_string(t.groupNr) + "/" + std::to_string(t.tileNr) + "; skipped");
        return;
    }
    inst = obj;
    actualCell = cell;
    TileSeating::Tile tile;
    tile.object = obj;
    tile.cell = cell;
    tile.position = {t.hexPos.x, 0, t.hexPos.y};
    if (t.attachedNodePos != -1 && t.attachedNodeID != -1) {
        if (AttachedNodeKnown(t.attachedNodePos, t.attachedNodeID)) {
            AttachNode(tile, t.attachedNodePos, t.attachedNodeID);
        } else {
            // An edge value outside the catalogue would join the registry as a type of its own.
            eng::Log::Warning("placement: stored tile " + std::to_string(_i) + " has attached node " +
                              std::to_string(t.attachedNodeID) + " on edge " + std::to_string(t.attachedNodePos) +
                              "; node dropped");
        }
    }
    int rot = t.rotation;
    if (rot < -5 || rot > 5) {
        eng::Log::Warning("placement: stored tile " + std::to_string(_i) + " turned " + std::to_string(rot) +
                          " steps; taken modulo 6");
        // The remainder keeps its sign and lands in the same -5 to 5 range that Turn uses: 8
        // becomes 2, -7 becomes -1 and 6 becomes 0.
        rot %= 6;
    }
    tile.rotation = rot;
    inst_child = TileSeating::Seat(TileSeating::Kind::rebuild, tile, *hexGrid, *hexNodeGroupsManager);
    hexGrid->FinishPlacingBuilding(cell);
    // The same clearing as on accept; a card that is chosen during the replay keeps its attached
    // node.
    if (!buildingMode && ui_hexTiles_stack_new) {
        ui_hexTiles_stack_new->active_attachedNodePos = -1;
        ui_hexTiles_stack_new->active_attachedNodeID = -1;
    }
    finishBuilding.Raise();
}

void HexTilesBuilder::ManageAllLabelsAfterLoad() {
    LookUpReferences();
    // The cells first: closing groups changes the records.
    std::vector<int32_t> cellsOfNodes;
    cellsOfNodes.reserve(size_t(hexNodeGroupsManager->nodes.size()));
    // One entry per node record, so a cell with several nodes appears several times in the list.
    for (const auto& n : hexNodeGroupsManager->nodes) cellsOfNodes.push_back(n.hexIndex);
    hexNodeGroupsLabelsManager->JudgeStoredIsland(cellsOfNodes);
    hexNodeGroupsManager->CheckIfNodesGroupsWrong();
    storedLabelsJudged.Raise();
}

// ---- connection markers ----

eng::GameObject* HexTilesBuilder::NewPossibleConnection() {
    // Without a template there are no markers at all; callers must take a null result.
    if (!prefab_possibleConnection) return nullptr;
    eng::GameObject* m = gameObject()->scene()->Instantiate(prefab_possibleConnection, nullptr, "PossibleConnection");
    m->transform().SetPosition(transform().position());
    m->transform().localRotation = eng::Quat::Identity();
    // Inactive means free: the list is the pool, and a marker's active state is the only note of
    // whether it is in use.
    m->SetActive(false);
    list_possibleConnections.push_back(m);
    return m;
}

void HexTilesBuilder::CreatePossibleConnectionsPool() {
    for (int i = 0; i < 10; ++i) NewPossibleConnection();
}

void HexTilesBuilder::ShowPossibleConnection(HexCell* _cell, int _posInHex) {
    if (!_cell || !_cell->hexMeshController || _posInHex < 0 || _posInHex > 5) return;
    eng::GameObject* marker = nullptr;
    for (auto* m : list_possibleConnections)
        if (!m->activeSelf()) {
            marker = m;
            break;
        }
    // When all the pooled markers are showing, another is made and stays in the list, so the pool
    // grows to the largest number shown at once.
    if (!marker) marker = NewPossibleConnection();
    if (!marker) return;
    eng::Transform* anchor = _cell->hexMeshController->nodes_edge_transforms[size_t(_posInHex)];
    // The marker found above has not been activated yet, so leaving here keeps it free.
    if (!anchor) return;
    eng::Vec3 p = anchor->position() - eng::Vec3{0, 0.3f, 0};
    eng::Vec3 d = _cell->transform().position() - p;
    // Moves the marker a fifth of the way outward from the cell's centre and turns it to face the
    // centre. With the cell at the origin and the edge anchor at (1, 0.3, 0), p is (1, 0, 0), d is
    // (-1, 0, 0), the marker stands at (1.2, 0, 0) and its yaw is -90 degrees.
    marker->transform().SetPosition(p - d * 0.2f);
    float yaw = std::atan2(d.x, d.z) * eng::kRad2Deg;
    marker->transform().SetRotation(eng::Quat::Euler({0, yaw, 0}));
    marker->SetActive(true);
}

void HexTilesBuilder::HidePossibleConnections() {
    // Hiding a marker also returns it to the pool.
    for (auto* m : list_possibleConnections)
        if (m->activeSelf()) m->SetActive(false);
}

int HexTilesBuilder::ActivePossibleConnections() const {
    int n = 0;
    for (auto* m : list_possibleConnections) n += m->activeSelf();
    return n;
}

// After the last stored tile is down the splash goes and the group labels settle half a second
// later. Once the stored tiles turned into place have joined their edges again (a turn re-joins a
// moment after it), the offline income is worked out from the groups as they stand and the player
// is welcomed back to it after more than ten seconds away.
void HexTilesBuilder::StoredIslandRebuilt(size_t _tiles) {
    if (_tiles > 0)
        eng::Invoke(
            this, "ManageAllLabelsAfterLoad", [this] { ManageAllLabelsAfterLoad(); }, 0.5f);
    // With no stored tiles there are no turns to wait for, so the welcome step runs at once.
    if (_tiles == 0) WelcomeBack();
    else
        eng::Invoke(
            this, "WelcomeBack", [this] { WelcomeBack(); }, PlacementTiming::kRejoinAfterTurn + 0.05f);
    // Not held back by the two timers above, and done for an empty island too, so the splash goes
    // either way.
    if (UI_Windows* w = UI_Windows::Instance()) w->Splash_Panel_Hide();
}

void HexTilesBuilder::WelcomeBack() {
    DataContainer* d = DataContainer::Instance();
    // The income is worked out even when no panel will show, and before coinsPerMin is tested
    // below.
    if (HexNodeGroupsManager* groups = HexNodeGroupsManager::Instance(); groups && d)
        d->CalculateCoinsPerMin(groups->nodes);
    // The panel needs some income and more than ten seconds away: 10 shows nothing, 11 does.
    // SavingScript sets secondsDifference before it loads the game, and gives 0 when the stamp is
    // missing, refused or ahead of the clock, so none of these brings a welcome.
    SavingScript* s = SavingScript::Instance();
    UI_Windows* w = UI_Windows::Instance();
    if (w && d && d->coinsPerMin > 0 && s && s->secondsDifference > 10 && UI_Panel_Welcome::Instance())
        w->Welcome_Panel_Show();
}
