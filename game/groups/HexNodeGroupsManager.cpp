/*
 * Keeps the registry of edge records, found by cell and edge, each carrying a group number, the
 * value facing it and its closed and wrong flags. A change to a record goes into nodes and queues
 * the groups it touched in dirtyGroups_; CheckIfNodesGroupsWrong later empties that queue, sets
 * the wrong flags and starts the grey look. Label calls made during a change run inside a Batch,
 * so the visible refresh waits for the outermost change to end. The rest reads the same registry:
 * highlights for groups and possible connections, coin popups placed at a group's middle, and the
 * drawing of unused group numbers.
 */
#include "game/groups/HexNodeGroupsManager.h"

#include <algorithm>
#include <string>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hex/HexMetrics.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

HexNodeGroupsManager* HexNodeGroupsManager::instance = nullptr;
eng::Event<HexCell*, int32_t> HexNodeGroupsManager::possibleConnection;

namespace {
using Batch = HexNodeGroupsLabelsManager::Batch;

// Adds a number to a list at most once, with flags as the membership test, so the list keeps the
// order of first marking. Whoever empties the list must also clear the flags of its entries, or
// those numbers can never be queued again. The flags at least double when they grow: from empty,
// number 5 makes 6 entries, then number 6 makes 12. Negative numbers are ignored.
void Flag(std::vector<int32_t>& list, std::vector<uint8_t>& flags, int32_t nr) {
    if (nr < 0) return;
    if (size_t(nr) >= flags.size()) flags.resize(std::max(size_t(nr) + 1, flags.size() * 2), 0);
    if (flags[size_t(nr)]) return;
    flags[size_t(nr)] = 1;
    list.push_back(nr);
}
}  // namespace

void HexNodeGroupsManager::Awake() {
    instance = this;
    // A material already set to zero or above is kept; the library is asked just for those still
    // negative.
    if (material_building_normal < 0) material_building_normal = eng::MaterialLibrary::Find("edge_normal");
    if (material_building_highlight < 0) material_building_highlight = eng::MaterialLibrary::Find("edge_highlight");
    if (material_building_grey < 0) material_building_grey = eng::MaterialLibrary::Find("edge_grey");
}

void HexNodeGroupsManager::Start() { LookUp(); }

void HexNodeGroupsManager::OnDestroy() {
    // A newer manager may have taken over the instance in its Awake; it must not be cleared by the
    // old one going away.
    if (instance == this) instance = nullptr;
}

// Fills in the references that are still null, so it can be called again at any time. The entry
// points that may run before Start call it themselves.
void HexNodeGroupsManager::LookUp() {
    if (!hexGrid) hexGrid = HexGrid::Instance();
    if (!hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager = HexNodeGroupsLabelsManager::Instance();
    if (!dataC) dataC = DataContainer::Instance();
    if (!hexGridCanvas && hexGrid) hexGridCanvas = hexGrid->gridCanvas;
    // The registry is sized to the grid only while it is empty, so records already stored are
    // never reset here.
    if (hexGrid && nodes.cellCount() != hexGrid->cellCount() && nodes.empty()) nodes.Reset(hexGrid->cellCount());
}

// Gives the zero vector when the grid or the cell is not there.
eng::Vec2 HexNodeGroupsManager::Anchor(int32_t _hexIndex, int32_t _posInHex) const {
    HexCell* c = hexGrid ? hexGrid->GetCell(_hexIndex) : nullptr;
    return c ? c->AnchorXZ(_posInHex) : eng::Vec2{};
}

// Overwrites one record and queues both the group it leaves and the group it joins, since the
// verdict of either can change. The old number has to be read before Replace overwrites the slot.
void HexNodeGroupsManager::WriteRecord(int32_t _slot, const Node& _n) {
    MarkGroupDirty(nodes.AtSlot(_slot).groupNr);
    nodes.Replace(_slot, _n, Anchor(_n.hexIndex, _n.posInHex));
    MarkGroupDirty(_n.groupNr);
}

void HexNodeGroupsManager::MarkGroupDirty(int32_t _groupNr) { Flag(dirtyGroups_, dirtyFlag_, _groupNr); }

// ---------------------------------------------------------------- registry

void HexNodeGroupsManager::AddOrReplaceGlobalNode(Node _node) {
    // Has to come before the check below, because it may be what sizes the registry that
    // ValidPlace asks.
    LookUp();
    if (!nodes.ValidPlace(_node.hexIndex, _node.posInHex) || _node.groupNr < 0 ||
        _node.groupNr > NodeList::kMaxGroupNr) {
        eng::Log::Error("HexNodeGroupsManager.AddOrReplaceGlobalNode: refused a record for cell " +
                        std::to_string(_node.hexIndex) + ", edge " + std::to_string(_node.posInHex) + ", group " +
                        std::to_string(_node.groupNr));
        return;
    }
    Batch batch(hexNodeGroupsLabelsManager);
    int32_t slot = nodes.SlotAt(_node.hexIndex, _node.posInHex);
    if (slot >= 0) {
        // A copy, because WriteRecord overwrites this slot and the old number and closed state are
        // still needed afterwards.
        const Node old = nodes.AtSlot(slot);
        // A replaced record gets its neighbour value from the board, whatever the caller passed
        // in. An appended one, further down, is stored with the caller's value.
        _node.hasNeigbour = CheckIfNodeHaveneighbour(_node.hexIndex, _node.posInHex);
        WriteRecord(slot, _node);
        if (!old.closedGroup && hexNodeGroupsLabelsManager) {
            hexNodeGroupsLabelsManager->UpdateGroupLabel(_node.groupNr);
            // The number the record left must not keep counting it.
            if (old.groupNr != _node.groupNr) hexNodeGroupsLabelsManager->UpdateGroupLabel(old.groupNr);
        }
        return;
    }
    nodes.Append(_node, Anchor(_node.hexIndex, _node.posInHex));
    MarkGroupDirty(_node.groupNr);
    if (!_node.closedGroup && hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager->ShowGroupLabel(_node.groupNr);
}

// Returns the value on the neighbour's facing edge, not a yes or no. Zero comes back for an
// unknown cell, an edge outside 0 to 5, a missing neighbour, and also a neighbour whose facing
// edge holds 0.
int32_t HexNodeGroupsManager::CheckIfNodeHaveneighbour(int32_t _hexIndex, int32_t _posInHex) {
    if (!hexGrid) LookUp();
    HexCell* c = hexGrid ? hexGrid->GetCell(_hexIndex) : nullptr;
    if (!c || _posInHex < 0 || _posInHex > 5) return 0;
    HexCell* n = c->Neighbour(HexMetrics::slotOfEdge[size_t(_posInHex)]);
    return n ? n->nodes_values[size_t(HexMetrics::OppositeEdge(_posInHex))] : 0;
}

// Turns the records of a cell by one edge, forward or backward, keeping their group numbers. All
// the new records are worked out first and written in one ReplaceMany: written one at a time, a
// record would land on an edge that another record of the cell still holds.
void HexNodeGroupsManager::Move(int32_t _hexIndex, int32_t _step) {
    LookUp();
    int32_t slots[6];
    int32_t count = nodes.SlotsOfCell(_hexIndex, slots);
    if (count == 0) return;
    Batch batch(hexNodeGroupsLabelsManager);
    Node moved[6];
    eng::Vec2 anchors[6];
    for (int32_t i = 0; i < count; ++i) {
        Node n = nodes.AtSlot(slots[i]);
        // The added 6 keeps the left side of the remainder from going negative: edge 0 with step
        // -1 gives 5 % 6 = 5, and edge 5 with step 1 gives 12 % 6 = 0.
        n.posInHex = (n.posInHex + _step + 6) % 6;
        n.hasNeigbour = CheckIfNodeHaveneighbour(_hexIndex, n.posInHex);
        moved[i] = n;
        anchors[i] = Anchor(_hexIndex, n.posInHex);
        MarkGroupDirty(n.groupNr);
    }
    nodes.ReplaceMany(slots, moved, anchors, count);
    // Several edges may share a group, which is then updated more than once; the batch folds the
    // visible part into one refresh.
    if (hexNodeGroupsLabelsManager)
        for (int32_t i = 0; i < count; ++i)
            if (!moved[i].closedGroup) hexNodeGroupsLabelsManager->UpdateGroupLabel(moved[i].groupNr);
}

void HexNodeGroupsManager::MoveForwardGlobalNodes(int32_t _hexIndex) { Move(_hexIndex, 1); }
void HexNodeGroupsManager::MoveBackwardGlobalNodes(int32_t _hexIndex) { Move(_hexIndex, -1); }

// Moves one record to another group. A place without a record is passed over silently, while a
// number out of range is logged and refused before anything changes.
void HexNodeGroupsManager::UpdateNrOfGlobalNode(int32_t _hexIndex, int32_t _posInHex, int32_t _groupNr) {
    int32_t slot = nodes.SlotAt(_hexIndex, _posInHex);
    if (slot < 0) return;
    if (_groupNr < 0 || _groupNr > NodeList::kMaxGroupNr) {
        eng::Log::Error("HexNodeGroupsManager.UpdateNrOfGlobalNode: refused group number " + std::to_string(_groupNr));
        return;
    }
    Batch batch(hexNodeGroupsLabelsManager);
    Node n = nodes.AtSlot(slot);
    const int32_t old = n.groupNr;
    n.groupNr = _groupNr;
    n.hasNeigbour = CheckIfNodeHaveneighbour(_hexIndex, _posInHex);
    WriteRecord(slot, n);
    if (!hexNodeGroupsLabelsManager) return;
    // A closed record brings up no label for its new group, but the label of the group it left is
    // brought up to date either way.
    if (!n.closedGroup) hexNodeGroupsLabelsManager->ShowGroupLabel(_groupNr);
    hexNodeGroupsLabelsManager->UpdateGroupLabel(old);
}

void HexNodeGroupsManager::RemoveGlobalNodes(int32_t _hexIndex) {
    int32_t slots[6];
    int32_t count = nodes.SlotsOfCell(_hexIndex, slots);
    if (count == 0) return;
    Batch batch(hexNodeGroupsLabelsManager);
    // The distinct groups met on this cell, six at most. Their labels are updated after the last
    // removal, so each is handled once and with its final count.
    int32_t met[6];
    int32_t metCount = 0;
    int32_t edges[6];
    for (int32_t i = 0; i < count; ++i) edges[i] = nodes.AtSlot(slots[i]).posInHex;
    for (int32_t i = count - 1; i >= 0; --i) {
        // Looked up again each time: a removal may squeeze the list and move the others.
        const int32_t slot = nodes.SlotAt(_hexIndex, edges[i]);
        const int32_t nr = nodes.AtSlot(slot).groupNr;
        if (std::find(met, met + metCount, nr) == met + metCount) met[metCount++] = nr;
        // What remains of the group may now get another verdict. If nothing remains, the check
        // finds no group under the number and skips it.
        MarkGroupDirty(nr);
        nodes.Remove(slot);
    }
    if (hexNodeGroupsLabelsManager)
        for (int32_t i = 0; i < metCount; ++i) hexNodeGroupsLabelsManager->UpdateGroupLabel(met[i]);
}

// Gives a position in the list, not a slot, or -1 when the edge has no record.
int32_t HexNodeGroupsManager::FindNodeIdxByIndexAndPos(int32_t _hexIndex, int32_t _posInHex) const {
    int32_t slot = nodes.SlotAt(_hexIndex, _posInHex);
    return slot < 0 ? -1 : nodes.PositionOfSlot(slot);
}

int32_t HexNodeGroupsManager::FindNodeIdxByNumber(int32_t _groupNr) const {
    int32_t slot = nodes.FirstSlotOfGroup(_groupNr);
    return slot < 0 ? -1 : nodes.PositionOfSlot(slot);
}

// Divides sums the registry already holds, so the cost does not grow with the group. The ground's
// z goes into the y component and the height is fixed: sums of 4 and 8 over 2 records give (2, 4,
// 2.4). An unknown group gives (0, 0, 2.4), not an error.
eng::Vec3 HexNodeGroupsManager::GetGroupAveragePosition(int32_t _groupNr) const {
    const NodeList::Group* g = nodes.FindGroup(_groupNr);
    if (!g) return {0.0f, 0.0f, 2.4f};
    return {float(g->sumX / g->count), float(g->sumZ / g->count), 2.4f};
}

// Takes the type from the group's last record, or -1 when the group has none.
int32_t HexNodeGroupsManager::GroupProductionType(int32_t _groupNr) const {
    int32_t slot = nodes.LastSlotOfGroup(_groupNr);
    return slot < 0 ? -1 : nodes.AtSlot(slot).productionType;
}

// ---------------------------------------------------------------- closed and wrong groups

int32_t HexNodeGroupsManager::CheckAllNodesNeighbours(int32_t _groupNr) const {
    // The verdict is -1 for no such group, 2 for wrong, 0 for still open and 1 for complete. A
    // mismatch outranks open edges: one mismatched and three open edges give 2.
    const NodeList::Group* g = nodes.FindGroup(_groupNr);
    if (!g) return -1;
    if (g->mismatched > 0) return 2;
    if (g->open > 0) return 0;
    return 1;
}

void HexNodeGroupsManager::CheckIfNodesGroupsWrong() {
    // Only groups whose records changed since the last check can have changed their verdict.
    Batch batch(hexNodeGroupsLabelsManager);
    std::vector<int32_t> dirty;
    // Both queues are taken out and their flags cleared before the work starts, so a group marked
    // while it runs is queued for the next check and not lost.
    dirty.swap(dirtyGroups_);
    for (int32_t nr : dirty) dirtyFlag_[size_t(nr)] = 0;
    std::vector<int32_t> grey;
    grey.swap(greyDirty_);
    for (int32_t nr : grey) greyDirtyFlag_[size_t(nr)] = 0;
    for (int32_t nr : dirty) {
        const NodeList::Group* g = nodes.FindGroup(nr);
        if (!g) continue;
        const bool wrong = g->mismatched > 0;
        // Members are stored as places, cell * 6 + edge: place 27 is cell 4, edge 3.
        if (wrong) SetGroupWrong(nr);
        else
            for (int32_t place : g->members) nodes.SetWrongFlag(nodes.SlotAt(place / 6, place % 6), false);
        // Done for wrong groups too, as long as a record is not closed. SetLabelWrong has to
        // follow it, so that the wrong mark has the last word.
        if (hexNodeGroupsLabelsManager && g->notClosed > 0) hexNodeGroupsLabelsManager->SetLabelNotWrong(nr);
        if (wrong) {
            if (hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager->SetLabelWrong(nr);
            ShowNodeGreyscale(nr);
        }
    }
    // Wrong groups whose edges were given their normal look since: grey again.
    std::sort(dirty.begin(), dirty.end());
    // Groups in the dirty list were dealt with above, so they are left out here and do not start a
    // second grey coroutine.
    for (int32_t nr : grey)
        if (!std::binary_search(dirty.begin(), dirty.end(), nr) && CheckAllNodesNeighbours(nr) == 2)
            ShowNodeGreyscale(nr);
}

// Puts the check off by a hundredth of a second. Each request runs its own check, but a later one
// finds the queues empty unless something was marked in between.
void HexNodeGroupsManager::CheckIfNodesGroupsWrongSoon() {
    eng::Invoke(
        this, [this] { CheckIfNodesGroupsWrong(); }, 0.01f);
}

// Sets the flags through the list and not through WriteRecord, which would queue the group again
// and have every check produce work for the next one.
void HexNodeGroupsManager::SetGroupWrong(int32_t _nr) {
    const NodeList::Group* g = nodes.FindGroup(_nr);
    if (!g) return;
    for (int32_t place : g->members) nodes.SetWrongFlag(nodes.SlotAt(place / 6, place % 6), true);
}

// Look 0 is normal, 1 highlight, anything else grey. A tile given a look other than normal is
// remembered in tintedCells_, which is how HideAllNodesGroupToConnect knows where to go. Going
// back to normal here does not take it off that list.
void HexNodeGroupsManager::Tint(int32_t _hexIndex, int32_t _posInHex, int _look) {
    HexCell* c = hexGrid ? hexGrid->GetCell(_hexIndex) : nullptr;
    HexMeshController* mc = c ? c->hexMeshController : nullptr;
    if (!mc) return;
    if (_look == 0) mc->SetRendererMaterial_Normal(_posInHex);
    else if (_look == 1) mc->SetRendererMaterial_Highlight(_posInHex);
    else mc->SetRendererMaterial_Grey(_posInHex);
    if (_look != 0) Flag(tintedCells_, tintedFlag_, _hexIndex);
}

eng::Routine HexNodeGroupsManager::ShowNodeToConnectRoutine(int32_t _groupNr) {
    co_await eng::Seconds{0.4f};
    // Looked up after the wait, since the group may have been joined to another or removed in the
    // meantime.
    const NodeList::Group* g = nodes.FindGroup(_groupNr);
    if (!g) co_return;
    // The buffer is shared by the highlight and grey coroutines. That works because neither is
    // suspended between filling it and finishing the loop over it.
    scratch_.assign(g->members.begin(), g->members.end());
    for (int32_t place : scratch_) {
        int32_t slot = nodes.SlotAt(place / 6, place % 6);
        // Edges flagged wrong are not highlighted, so they keep their grey.
        if (slot >= 0 && !nodes.AtSlot(slot).wrongGroup) Tint(place / 6, place % 6, 1);
    }
}

void HexNodeGroupsManager::ShowNodeToConnect(int32_t _groupNr) {
    if (!isActiveAndEnabled()) return;
    eng::StartRoutine(this, ShowNodeToConnectRoutine(_groupNr));
}

// Gives the group's edges the normal look at once, wrong ones included. That is why the group goes
// into greyDirty_: the next check greys it again if it is still wrong.
void HexNodeGroupsManager::HideNodeToConnect(int32_t _groupNr) {
    const NodeList::Group* g = nodes.FindGroup(_groupNr);
    if (!g) return;
    for (int32_t place : g->members) Tint(place / 6, place % 6, 0);
    Flag(greyDirty_, greyDirtyFlag_, _groupNr);
}

void HexNodeGroupsManager::HideAllNodesGroupToConnect() {
    // Only tiles that were given another look can need their normal one back.
    std::vector<int32_t> cells;
    // Swapped out first, because the loop below may put tiles back on the list.
    cells.swap(tintedCells_);
    for (int32_t c : cells) tintedFlag_[size_t(c)] = 0;
    for (int32_t c : cells) {
        HexCell* cell = hexGrid ? hexGrid->GetCell(c) : nullptr;
        HexMeshController* mc = cell ? cell->hexMeshController : nullptr;
        if (!mc) continue;
        for (int32_t e = 0; e < 6; ++e) {
            int32_t slot = nodes.SlotAt(c, e);
            // Wrong edges are left grey, and edges without a record are not touched.
            if (slot >= 0 && !nodes.AtSlot(slot).wrongGroup && mc->LookOf(e) != HexMeshController::Look::normal)
                mc->SetRendererMaterial_Normal(e);
        }
        // A tile that still has a tinted edge stays listed for the next call.
        if (mc->AnyTinted()) Flag(tintedCells_, tintedFlag_, c);
    }
}

eng::Routine HexNodeGroupsManager::ShowNodeGreyscaleCoroutine(int32_t _groupNr) {
    co_await eng::Seconds{0.4f};
    const NodeList::Group* g = nodes.FindGroup(_groupNr);
    if (!g) co_return;
    scratch_.assign(g->members.begin(), g->members.end());
    for (int32_t place : scratch_) Tint(place / 6, place % 6, 2);
}

void HexNodeGroupsManager::ShowNodeGreyscale(int32_t _groupNr) {
    if (!isActiveAndEnabled()) return;
    eng::StartRoutine(this, ShowNodeGreyscaleCoroutine(_groupNr));
}

// Writes the distinct edge values of a card into _out and returns how many there are, six at most.
// Without the economy state, or for an entry without edge lists, the single value is the card's
// number plus one: card 3 gives 4.
int32_t HexNodeGroupsManager::CardEdgeValues(int32_t _nr, int32_t _out[6]) {
    if (!dataC) dataC = DataContainer::Instance();
    if (!dataC || _nr < 0 || size_t(_nr) >= dataC->buildingsList.size() ||
        dataC->buildingsList[size_t(_nr)].tiles_edges.empty()) {
        _out[0] = _nr + 1;
        return 1;
    }
    // What the entry's tiles carry: its own type for a normal entry, the normal type for a bonus
    // entry, nothing for a tax collector, bank or tower (their marks match no edge).
    int32_t n = 0;
    // Values below 1 and repeats are dropped: edges 4, 4, 0, 4, 4, 2 leave 4 and 2.
    for (const auto& edges : dataC->buildingsList[size_t(_nr)].tiles_edges)
        for (int32_t v : edges)
            if (v >= 1 && std::find(_out, _out + n, v) == _out + n && n < 6) _out[n++] = v;
    return n;
}

void HexNodeGroupsManager::PossibleConnections(int32_t _nr1, int32_t _nr2, std::vector<int32_t>& _places) {
    _places.clear();
    int32_t values[6];
    const int32_t count = CardEdgeValues(_nr1, values);
    // (slot, which test): every open record of a wanted value gets one marker per test it passes,
    // in list order, the card's own type before its attached node's.
    std::vector<std::pair<int32_t, int32_t>> wanted;
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < count; ++i) {
        nodes.OpenSlotsOfType(values[i], slots);
        for (int32_t slot : slots) wanted.push_back({slot, 0});
    }
    // An attached number below -1 adds nothing; -1 itself still passes and asks for type 0.
    if (_nr2 + 1 >= 0) {
        nodes.OpenSlotsOfType(_nr2 + 1, slots);
        for (int32_t slot : slots) wanted.push_back({slot, 1});
    }
    // Sorting the pairs orders by slot, then by test. If slot 7 passes both tests and slot 3 the
    // second, the order is (3,1), (7,0), (7,1), and the place of slot 7 is listed twice on
    // purpose.
    std::sort(wanted.begin(), wanted.end());
    for (const auto& w : wanted) {
        const Node& n = nodes.AtSlot(w.first);
        _places.push_back(n.hexIndex * 6 + n.posInHex);
    }
}

// Collects every place before raising the first event, so a handler that changes the registry
// cannot disturb the search.
void HexNodeGroupsManager::ShowPossibleConnections(int32_t _nr1, int32_t _nr2) {
    if (!hexGrid) return;
    std::vector<int32_t> places;
    PossibleConnections(_nr1, _nr2, places);
    for (int32_t place : places) possibleConnection.Raise(hexGrid->GetCell(place / 6), place % 6);
}

// ---------------------------------------------------------------- coin popups

namespace {
// A bare popup for a scene that configures no template: it works, it just shows nothing.
void PlainCoinPopup(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>()->sizeDelta = {4, 4};
    root.AddComponent<eng::CanvasGroup>();
    root.AddComponent<World_CoinPopup>();
}
}  // namespace

// Makes and registers the popup of a group, or returns null when there is no economy state, the
// group already has one, or the type is unknown. Callers use the null to tell that nothing
// appeared.
World_CoinPopup* HexNodeGroupsManager::CreateCoinPopup(int32_t nr, double firstAmount, bool firstTime, int32_t id) {
    LookUp();
    if (!dataC) {
        eng::Log::Error("HexNodeGroupsManager: no economy state; no coin popup for group " + std::to_string(nr));
        return nullptr;
    }
    // A group number has at most one popup.
    if (dataC->FindCoinPopupNr(nr) != -1) return nullptr;
    // Types count from 1 and buildingsList from 0, so type 1 is entry 0 and type 0 is refused.
    if (id - 1 < 0 || size_t(id - 1) >= dataC->buildingsList.size()) {
        eng::Log::Warning("HexNodeGroupsManager: group " + std::to_string(nr) + " has no producing type (" +
                          std::to_string(id) + "); no coin popup");
        return nullptr;
    }
    eng::GameObject* parent = hexGridCanvas ? hexGridCanvas->gameObject() : gameObject();
    eng::Scene* scene = gameObject()->scene();
    eng::GameObject* obj = prefab_coinPopup ? scene->Instantiate(prefab_coinPopup, parent, "CoinPopup")
                                            : scene->Instantiate(&PlainCoinPopup, parent, "CoinPopup");
    obj->transform().SetPosition(transform().position());
    World_CoinPopup* popup = obj->GetComponent<World_CoinPopup>();
    // A template that lacks the popup component gets one here, so the setup below always has
    // something to work on.
    if (!popup) popup = obj->AddComponent<World_CoinPopup>();
    popup->hexgroupsManager = this;
    popup->SetPopup(firstAmount, nr, firstTime, id - 1);
    // Facing the camera like the group labels, over the group's middle and a little nearer.
    obj->transform().localRotation = eng::Quat::Euler({-35.0f, 0.0f, 0.0f});
    eng::Vec3 at = GetGroupAveragePosition(nr);
    // The average position has height 2.4, so the popup ends up at 1.4.
    at.z -= 1.0f;
    if (auto* rt = obj->GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition3D(at);
    else obj->transform().localPosition = at;
    // This entry is what makes the FindCoinPopupNr test above refuse a second popup for the
    // number.
    dataC->AddCoinPopup(nr, popup);
    return popup;
}

void HexNodeGroupsManager::SpawnWorldCoinPopup(int32_t nr, int32_t amount, int32_t id) {
    // The first payment is the group's node count, doubled while the doubled-income bonus runs.
    const int64_t first = int64_t(amount) * int64_t(DataContainer::RevenueMultiplier());
    // The feedback plays only when a popup was really made, so a repeated call for the same group
    // stays silent.
    if (CreateCoinPopup(nr, double(first), true, id)) eng::Feedback::Default().Play(feedback_groupClosed);
}

// Restores a popup without feedback and not as a first payment. The amount comes from the type's
// current production, not the node count. An unknown type leaves it at 0, and CreateCoinPopup then
// refuses it.
void HexNodeGroupsManager::SpawnWorldCoinPopup_Load(int32_t nr, int32_t id) {
    LookUp();
    double first = 0;
    if (dataC && id - 1 >= 0 && size_t(id - 1) < dataC->buildingsList.size())
        first = dataC->buildingsList[size_t(id - 1)].actualProd * double(DataContainer::RevenueMultiplier());
    CreateCoinPopup(nr, first, false, id);
}

// ---------------------------------------------------------------- numbering

int32_t HexNodeGroupsManager::DrawGroupNumber(int32_t _min, const int32_t* _taken, int32_t _takenCount) {
    // A number counts as taken if the registry has records under it or the caller lists it. The
    // list covers numbers already chosen but not yet written to a record.
    auto taken = [&](int32_t nr) {
        if (nodes.GroupCount(nr) > 0) return true;
        for (int32_t i = 0; i < _takenCount; ++i)
            if (_taken[i] == nr) return true;
        return false;
    };
    eng::Random& rng = eng::Random::Default();
    // Draw again until the number is free. The range holds 9 999 numbers; a board holds far fewer
    // groups, so a few draws do.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        int32_t nr = rng.Range(_min, kNrEnd);
        if (!taken(nr)) return nr;
    }
    // Every number of the range is in use: the lowest free one, above the range if need be.
    if (!fullRangeWarned_) {
        eng::Log::Warning("HexNodeGroupsManager: every group number below 9999 is in use; numbering on above it");
        fullRangeWarned_ = true;
    }
    // Has no upper end, but always finishes: the groups and the caller's list are finite, so a
    // free number must come.
    for (int32_t nr = _min;; ++nr)
        if (!taken(nr)) return nr;
}

void HexNodeGroupsManager::SetNodeNeighbour(int32_t _hexIndex, int32_t _posInHex, int32_t _value) {
    int32_t slot = nodes.SlotAt(_hexIndex, _posInHex);
    if (slot < 0) return;
    Node n = nodes.AtSlot(slot);
    // An unchanged value returns early, which keeps the group out of the dirty queue.
    if (n.hasNeigbour == _value) return;
    n.hasNeigbour = _value;
    WriteRecord(slot, n);
}

// Sets the closed flag on each record of the group and queues the group for the next check; labels
// and popups are not touched here.
void HexNodeGroupsManager::SetGroupClosed(int32_t _groupNr) {
    const NodeList::Group* g = nodes.FindGroup(_groupNr);
    if (!g) return;
    // A copy, so the loop does not depend on the group's own member list while WriteRecord
    // replaces the records behind it.
    std::vector<int32_t> places(g->members.begin(), g->members.end());
    for (int32_t place : places) {
        int32_t slot = nodes.SlotAt(place / 6, place % 6);
        Node n = nodes.AtSlot(slot);
        if (n.closedGroup) continue;
        n.closedGroup = true;
        WriteRecord(slot, n);
    }
}
