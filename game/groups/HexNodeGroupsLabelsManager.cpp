/*
 * Shows a group's node count and production type on a pooled label that glides to the group's
 * average position. byGroup_ finds the label of a group number and activeLabels lists the labels
 * handed out, closed ones included; both must agree with the label's own groupNr and listed flag.
 * Show and update requests end in QueueRefresh, which redraws at once or, inside a batch, once per
 * label at the flush. JudgeGroupLabel lets the registry decide whether a label is hidden, closed
 * or left alone. While holding_ is set, ShowGroupLabel does nothing, and JudgeStoredIsland ends
 * that hold.
 */
#include "game/groups/HexNodeGroupsLabelsManager.h"

#include <algorithm>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/hex/HexMetrics.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/progression/UI_Panel_Quest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

HexNodeGroupsLabelsManager* HexNodeGroupsLabelsManager::instance = nullptr;

// The fallback layout for when no labelTemplate is set. The cross starts hidden, so a new label
// does not look wrong before its group is judged.
void HexNodeGroupsLabelsManager::BuildStandardLabel(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>();
    auto* label = root.AddComponent<UI_NodeGroupLabel>();
    eng::GameObject* bg = root.CreateChild("Background");
    label->background = bg->AddComponent<eng::RectTransform>();
    eng::GameObject* txt = bg->CreateChild("Text");
    txt->AddComponent<eng::RectTransform>();
    label->text_res = txt->AddComponent<eng::Text>();
    eng::GameObject* x = bg->CreateChild("Cross");
    x->AddComponent<eng::RectTransform>();
    x->SetActive(false);
    label->x_mark = x;
}

void HexNodeGroupsLabelsManager::Awake() { instance = this; }

void HexNodeGroupsLabelsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HexNodeGroupsLabelsManager::LookUp() {
    if (!hexNodeGroupsManager) hexNodeGroupsManager = HexNodeGroupsManager::Instance();
    if (!hexGrid) hexGrid = HexGrid::Instance();
    if (!container) container = gameObject();
}

// Fills the pool only up to kPoolSize, so a second run adds nothing. PickFreeLabel relies on this
// when it needs labels before the pool exists.
void HexNodeGroupsLabelsManager::Start() {
    LookUp();
    while (labelsList.size() < size_t(kPoolSize)) labelsList.push_back(AddNewLabel());
}

UI_NodeGroupLabel* HexNodeGroupsLabelsManager::AddNewLabel() {
    LookUp();
    const eng::Template& tmpl =
        labelTemplate ? labelTemplate : eng::Template(&HexNodeGroupsLabelsManager::BuildStandardLabel);
    eng::GameObject* obj = gameObject()->scene()->Instantiate(tmpl, nullptr, "GroupLabel");
    obj->transform().SetRotation(eng::Quat::Euler({-35.0f, 0.0f, 0.0f}));
    obj->SetParent(container, false);
    // Inactive is what PickFreeLabel takes for free, so a new label must start that way.
    obj->SetActive(false);
    UI_NodeGroupLabel* label = obj->GetComponent<UI_NodeGroupLabel>();
    if (!label) label = obj->AddComponent<UI_NodeGroupLabel>();
    label->nodeGroupsLabelsManager = this;
    return label;
}

// The object's active state is the only mark of a label in use. ShowLabelNow activates its pick
// before anything else can ask for one.
UI_NodeGroupLabel* HexNodeGroupsLabelsManager::PickFreeLabel() {
    if (labelsList.empty()) Start();
    for (UI_NodeGroupLabel* l : labelsList)
        if (!l->gameObject()->activeSelf()) return l;
    return AddNewLabel();
}

// Negative numbers and numbers beyond the table give null, so callers need no range check of their
// own.
UI_NodeGroupLabel* HexNodeGroupsLabelsManager::PickShowedLabel(int32_t _groupNr) const {
    if (_groupNr < 0 || size_t(_groupNr) >= byGroup_.size()) return nullptr;
    return byGroup_[size_t(_groupNr)];
}

// The old entry is cleared first, or the label would still be found under its former group. A
// negative number leaves it out of the table.
void HexNodeGroupsLabelsManager::Index(UI_NodeGroupLabel* _label, int32_t _groupNr) {
    Unindex(_label);
    _label->groupNr = _groupNr;
    if (_groupNr < 0) return;
    // Growth at least doubles the table: with 16 entries, group 16 makes it 32, while group 50
    // makes it 51.
    if (size_t(_groupNr) >= byGroup_.size())
        byGroup_.resize(std::max(size_t(_groupNr) + 1, byGroup_.size() * 2), nullptr);
    byGroup_[size_t(_groupNr)] = _label;
}

// The entry is cleared only if it still points at this label, since another label may have taken
// the number since.
void HexNodeGroupsLabelsManager::Unindex(UI_NodeGroupLabel* _label) {
    int32_t g = _label->groupNr;
    if (g >= 0 && size_t(g) < byGroup_.size() && byGroup_[size_t(g)] == _label) byGroup_[size_t(g)] = nullptr;
}

// Drops the label from the list and the table but leaves its object's active state to the caller.
void HexNodeGroupsLabelsManager::RemoveFromActive(UI_NodeGroupLabel* _label) {
    // Most labels handed out are fresh: no walk over the whole board's labels for them.
    if (_label->listed) {
        auto it = std::find(activeLabels.begin(), activeLabels.end(), _label);
        if (it != activeLabels.end()) activeLabels.erase(it);
        _label->listed = false;
    }
    Unindex(_label);
}

void HexNodeGroupsLabelsManager::ShowGroupLabel(int32_t _groupNr) {
    if (holding_) return;
    ShowLabelNow(_groupNr);
}

// Works even during a hold, unlike ShowGroupLabel. A group that already has a label only gets an
// update, which keeps it to one label per group.
void HexNodeGroupsLabelsManager::ShowLabelNow(int32_t _groupNr) {
    LookUp();
    if (!hexNodeGroupsManager) return;
    if (PickShowedLabel(_groupNr)) {
        UpdateGroupLabel(_groupNr);
        return;
    }
    // A label for a group without records would show nothing and stand nowhere.
    if (hexNodeGroupsManager->nodes.GroupCount(_groupNr) == 0) return;
    UI_NodeGroupLabel* label = PickFreeLabel();
    // A closed group's label stays listed; handed out again it is listed once, for its new group.
    RemoveFromActive(label);
    label->gameObject()->SetActive(true);
    label->HideBackground();
    label->transform().localScale = {1.0f, 1.0f, 1.0f};
    // Must come before QueueRefresh, because Refresh ignores a label the table does not give for
    // its group.
    Index(label, _groupNr);
    label->closed = false;
    activeLabels.push_back(label);
    label->listed = true;
    ++labelsShown;
    actual_labelController = label;
    // Its cross is the previous group's until the next wrong-group check judges this group.
    hexNodeGroupsManager->MarkGroupDirty(_groupNr);
    QueueRefresh(label, true);
}

void HexNodeGroupsLabelsManager::UpdateGroupLabel(int32_t _groupNr) {
    // During a hold a group without a label has nothing to update; labels from before the hold
    // still follow their groups.
    if (holding_ && !PickShowedLabel(_groupNr)) return;
    LookUp();
    if (!hexNodeGroupsManager) return;
    if (hexNodeGroupsManager->nodes.GroupCount(_groupNr) == 0) {
        HideUnusedGroupLabel(_groupNr);
        return;
    }
    UI_NodeGroupLabel* label = PickShowedLabel(_groupNr);
    if (!label) return;
    // An update reopens a closed label; Refresh later keeps whatever state is set by then.
    label->closed = false;
    QueueRefresh(label, false);
}

void HexNodeGroupsLabelsManager::QueueRefresh(UI_NodeGroupLabel* _label, bool _show) {
    // The flag is only raised here, so a show followed by an update in the same batch still counts
    // as a show.
    if (_show) _label->glideIsShow = true;
    if (batchDepth_ == 0) {
        Refresh(_label);
        return;
    }
    // However often a batch touches a group, its label is queued once and drawn with the final
    // counts.
    if (!_label->refreshPending) {
        _label->refreshPending = true;
        pending_.push_back(_label);
    }
}

// A refresh may queue further labels, so the list is swapped out before it is walked and the loop
// runs until nothing is left. The pending flag is cleared before Refresh so that the same label
// can be queued again.
void HexNodeGroupsLabelsManager::FlushRefreshes() {
    while (!pending_.empty()) {
        std::vector<UI_NodeGroupLabel*> now;
        now.swap(pending_);
        for (UI_NodeGroupLabel* l : now) {
            l->refreshPending = false;
            Refresh(l);
        }
    }
}

void HexNodeGroupsLabelsManager::Refresh(UI_NodeGroupLabel* _label) {
    const bool show = _label->glideIsShow;
    // Cleared before the early return below, so a dropped refresh does not pass its show flag on
    // to the label's next group.
    _label->glideIsShow = false;
    const int32_t g = _label->groupNr;
    // Hidden meanwhile (its group lost its records, or it was handed to another group).
    if (!hexNodeGroupsManager || PickShowedLabel(g) != _label || hexNodeGroupsManager->nodes.GroupCount(g) == 0) return;
    // Saved across HideBackground and SetText, so that the redraw cannot change whether the label
    // counts as closed.
    const bool wasClosed = _label->closed;
    _label->HideBackground();
    _label->productionRate = hexNodeGroupsManager->nodes.GroupCount(g);
    _label->productionType = hexNodeGroupsManager->GroupProductionType(g);
    _label->SetText();
    _label->closed = wasClosed;  // settled when the refresh was asked for
    eng::Invoke(
        _label, [_label] { _label->ShowBackground(); }, 0.2f);
    eng::Vec3 at = hexNodeGroupsManager->GetGroupAveragePosition(g);
    if (show) EaseLabel_Show(at, &_label->transform());
    else EaseLabel_Update(at, &_label->transform());
}

// Deactivating the label returns it to the pool. A refresh still queued for it is dropped by
// Refresh, which no longer finds it in the table.
void HexNodeGroupsLabelsManager::HideUnusedGroupLabel(int32_t _groupNr) {
    UI_NodeGroupLabel* label = PickShowedLabel(_groupNr);
    if (!label) return;
    label->gameObject()->SetActive(false);
    RemoveFromActive(label);
}

void HexNodeGroupsLabelsManager::SetLabelWrong(int32_t _groupNr) {
    if (UI_NodeGroupLabel* l = PickShowedLabel(_groupNr)) l->SetCrossShown(true);
}

void HexNodeGroupsLabelsManager::SetLabelNotWrong(int32_t _groupNr) {
    if (UI_NodeGroupLabel* l = PickShowedLabel(_groupNr)) l->SetCrossShown(false);
}

void HexNodeGroupsLabelsManager::HideGroupLabelWhenClosed(int32_t _groupNr, bool _loaded) {
    UI_NodeGroupLabel* label = PickShowedLabel(_groupNr);
    if (!label) return;
    if (label->refreshPending) {  // its count must be the group's as it closes
        label->refreshPending = false;
        // Taken out of the queue as well, or the flush would redraw the label after it has closed.
        std::erase(pending_, label);
        Refresh(label);
    }
    label->Close(_loaded);
    SetAllNodesInGroupClosed(_groupNr);
}

void HexNodeGroupsLabelsManager::SetAllNodesInGroupClosed(int32_t _groupNr) {
    LookUp();
    if (hexNodeGroupsManager) hexNodeGroupsManager->SetGroupClosed(_groupNr);
}

void HexNodeGroupsLabelsManager::JudgeGroupLabel(int32_t _groupNr, bool _loaded) {
    if (_groupNr == -1) return;
    LookUp();
    if (!hexNodeGroupsManager) return;
    // A result of 2 hides the label and 1 closes the group; any other result changes nothing here.
    // JudgeStoredIsland treats 0 as a group that should have a label.
    const int32_t r = hexNodeGroupsManager->CheckAllNodesNeighbours(_groupNr);
    if (r == 2) HideUnusedGroupLabel(_groupNr);
    else if (r == 1 && holding_ && _loaded && !PickShowedLabel(_groupNr)) CloseHeldGroup(_groupNr);
    else if (r == 1) {
        // A tile the player accepted during the hold closes its group as any accept does; a label
        // from before the hold (the castle's) closes as a label.
        if (holding_ && !PickShowedLabel(_groupNr)) ShowLabelNow(_groupNr);
        HideGroupLabelWhenClosed(_groupNr, _loaded);
    }
}

// Closes a stored group without ever making a label for it: the resource text, popup and quest
// refresh are done directly, and the nodes are marked closed.
void HexNodeGroupsLabelsManager::CloseHeldGroup(int32_t _groupNr) {
    HexNodeGroupsManager* groups = hexNodeGroupsManager;
    const int32_t slot = groups->nodes.FirstSlotOfGroup(_groupNr);
    if (slot < 0 || groups->nodes.AtSlot(slot).closedGroup) return;  // closed once, from any of its cells
    const int32_t type = groups->GroupProductionType(_groupNr);
    // Production types are one above the index passed here, so type 1 updates entry 0.
    if (UI_Panel_HUD* hud = UI_Panel_HUD::Instance()) hud->AddOrUpdateResourceTxt(type - 1);
    groups->SpawnWorldCoinPopup_Load(_groupNr, type);
    if (UI_Panel_Quest* quest = UI_Panel_Quest::Instance()) quest->SetHUDTexts();
    SetAllNodesInGroupClosed(_groupNr);
}

// Runs in two passes. With the hold still on, finished groups close without a label; once it is
// lifted, groups still open get theirs.
void HexNodeGroupsLabelsManager::JudgeStoredIsland(const std::vector<int32_t>& _cells) {
    LookUp();
    const bool held = holding_;
    for (int32_t idx : _cells)
        if (HexCell* c = hexGrid ? hexGrid->GetCell(idx) : nullptr) JudgeGroupLabelsInCell(c, true);
    holding_ = false;
    if (!held || !hexNodeGroupsManager) return;
    Batch batch(this);
    const NodeList& nodes = hexNodeGroupsManager->nodes;
    // A group turns up once for each of its nodes. The first one indexes the label at once, even
    // inside the batch, so PickShowedLabel skips the others.
    for (const Node& n : nodes) {
        if (n.closedGroup || PickShowedLabel(n.groupNr)) continue;
        if (hexNodeGroupsManager->CheckAllNodesNeighbours(n.groupNr) == 0) ShowLabelNow(n.groupNr);
    }
}

// Judges the groups on the cell's own edges and those on the facing edges of built neighbours. A
// group covering several edges is judged several times, so closing has to bear repetition.
void HexNodeGroupsLabelsManager::JudgeGroupLabelsInCell(HexCell* _cell, bool _loaded) {
    if (!_cell || !_cell->hexNodeList) return;
    LookUp();
    for (int32_t i = 0; i < 6; ++i) {
        JudgeGroupLabel(_cell->hexNodeList->local_nodeGroup[size_t(i)], _loaded);
        // The cell's neighbour indexes are ordered by slot, not by edge, hence the translation.
        HexCell* n = hexGrid ? hexGrid->GetCell(_cell->indexes[size_t(HexMetrics::slotOfEdge[size_t(i)])]) : nullptr;
        if (n && n->hexState == HexCell::builded && n->hexNodeList)
            JudgeGroupLabel(n->hexNodeList->local_nodeGroup[size_t(HexMetrics::OppositeEdge(i))], _loaded);
    }
}

namespace {
void Glide(eng::Vec3 _endPos, eng::Transform* _t) {
    if (!_t) return;
    eng::GameObject* go = _t->gameObject();
    auto* rt = go->GetComponent<eng::RectTransform>();
    // Stops the running glide first, or two tweens would pull the label to different places.
    // SetTarget(go) below is what lets this call find them.
    eng::Tween::Kill(go);
    if (!rt) {
        eng::Tween::LocalMove(go, _endPos, 0.4f).SetEase(eng::Ease::OutQuad).SetTarget(go);
        return;
    }
    eng::Tween::To([rt] { return rt->anchoredPosition3D(); }, [rt](eng::Vec3 v) { rt->SetAnchoredPosition3D(v); },
                   _endPos, 0.4f)
        .SetEase(eng::Ease::OutQuad)
        .SetTarget(go);
}
}  // namespace

void HexNodeGroupsLabelsManager::EaseLabel_Show(eng::Vec3 _endPos, eng::Transform* _labelTransform) {
    Glide(_endPos, _labelTransform);
}

void HexNodeGroupsLabelsManager::EaseLabel_Update(eng::Vec3 _endPos, eng::Transform* _labelTransform) {
    Glide(_endPos, _labelTransform);
}

// Closed labels stay in activeLabels, so its size is not the answer: five listed, one closed and
// one inactive give 3.
int32_t HexNodeGroupsLabelsManager::ShownCount() const {
    int32_t n = 0;
    for (UI_NodeGroupLabel* l : activeLabels)
        if (l->gameObject()->activeSelf() && !l->closed) ++n;
    return n;
}
