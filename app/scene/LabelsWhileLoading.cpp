/*
 * Keeps the labels' container at alpha 0 from enabling until one of three things calls Reveal: the
 * stored labels have been judged, no stored island turned up within the new-game delay, or too
 * long has passed since the island was rebuilt. A stored tile arriving after a reveal hides the
 * labels again. Reveal puts each label at its group's average position before it starts the fade,
 * so no glide is seen.
 */
#include "app/scene/LabelsWhileLoading.h"

#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/persistence/SaveEvents.h"
#include "game/placement/HexTilesBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {
const LabelsWhileLoading* g_current = nullptr;
}

bool LabelsWhileLoading::Hidden() { return g_current && g_current->hidden_; }

void LabelsWhileLoading::OnEnable() {
    g_current = this;
    Hide();
    since_ = eng::Time().time();
    storedIsland_ = false;
    // Only marks the island as coming, which holds off the new-game timer in Update.
    loadSub_ = eng::Subscription(SaveEvents::loadAllDataEvent_New, [this](const Dt& _d) {
        if (!_d.hexTiles.empty()) storedIsland_ = true;
    });
    tileSub_ = eng::Subscription(DataContainer::rebuildStoredTile, [this](int32_t) {
        storedIsland_ = true;
        if (!hidden_) Hide();
    });
    rebuiltSub_ =
        eng::Subscription(DataContainer::storedIslandRebuilt, [this](size_t) { rebuiltAt_ = eng::Time().time(); });
    judgedSub_ = eng::Subscription(HexTilesBuilder::storedLabelsJudged, [this] { Reveal(); });
}

void LabelsWhileLoading::OnDisable() {
    loadSub_.Reset();
    tileSub_.Reset();
    rebuiltSub_.Reset();
    judgedSub_.Reset();
    // Another instance enabled later may have taken the pointer, and it keeps it.
    if (g_current == this) g_current = nullptr;
}

void LabelsWhileLoading::Hide() {
    hidden_ = true;
    rebuiltAt_ = -1;
    if (!labels) return;
    // A fade still running would raise the alpha again after it is set to 0.
    eng::Tween::Kill(labels->gameObject());
    labels->alpha = 0;
}

void LabelsWhileLoading::Reveal() {
    // Several triggers can lead here; the first one wins.
    if (!hidden_) return;
    hidden_ = false;
    storedIsland_ = false;
    rebuiltAt_ = -1;
    // Each label where its group is, without the rest of its glide.
    HexNodeGroupsLabelsManager* m = HexNodeGroupsLabelsManager::Instance();
    HexNodeGroupsManager* groups = HexNodeGroupsManager::Instance();
    if (m && groups) {
        m->FlushRefreshes();
        for (UI_NodeGroupLabel* l : m->activeLabels) {
            if (!l || l->closed || !l->gameObject()->activeSelf()) continue;
            // An empty group has no members to average a position from.
            if (groups->nodes.GroupCount(l->groupNr) == 0) continue;
            // A glide left running would carry the label off the position set below.
            eng::Tween::Kill(l->gameObject());
            const eng::Vec3 at = groups->GetGroupAveragePosition(l->groupNr);
            if (auto* rt = l->gameObject()->GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition3D(at);
            else l->transform().localPosition = at;
        }
    }
    if (!labels) return;
    eng::Tween::Kill(labels->gameObject());
    // The fade is tied to the container's object so that the Kill in Hide finds it.
    eng::Tween::Fade(labels, 1.0f, fadeSeconds).SetTarget(labels->gameObject());
}

void LabelsWhileLoading::Update() {
    if (!hidden_) return;
    if (labels && labels->alpha > 0) labels->alpha = 0;  // hidden before the container was handed over
    const double now = eng::Time().time();
    if (!storedIsland_ && now - since_ >= newGameSeconds) Reveal();
    else if (rebuiltAt_ >= 0 && now - rebuiltAt_ > latestSeconds) Reveal();
}
