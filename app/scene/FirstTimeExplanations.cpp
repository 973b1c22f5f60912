/*
 * Two paths lead to a notice. An event from the tile builder makes TileAccepted count the red
 * edges of the tile just accepted, while LateUpdate polls for a card with an attached node. Both
 * end in Explain, which sets the matching flag only once the notice has really been shown, so a
 * failed attempt leaves the path open. OnEnable reads the flags and subscribes to the builder and
 * to saving; OnDisable drops both subscriptions, whose callbacks use this object.
 */
#include "app/scene/FirstTimeExplanations.h"

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/lang/Texts.h"
#include "game/persistence/SaveEvents.h"
#include "game/persistence/SavingScript.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

FirstTimeExplanations* FirstTimeExplanations::instance = nullptr;

namespace {

constexpr std::string_view kRedWord = "redEdges";
constexpr std::string_view kDotWord = "attachedNode";

bool TutorialRunning() {
    const UI_Tutorial* t = UI_Tutorial::Instance();
    return t && t->Running();
}

}  // namespace

// Walks the six neighbours: nts[k] picks this cell's edge and nns[k] the neighbour's edge facing
// it, and an index outside 0 to 5 skips the pair. Values 3 and 3 count nothing, 3 against -1
// counts one, and -1 against 0 counts none because neither side is at least 1.
int FirstTimeExplanations::RedEdges(const HexCell& _cell) {
    const HexGrid* grid = HexGrid::Instance();
    if (!grid) return 0;
    int red = 0;
    for (size_t k = 0; k < 6; ++k) {
        const HexCell* n = grid->GetCell(_cell.indexes[k]);
        if (!n || n->hexState != HexCell::builded) continue;
        const int32_t e = _cell.nts[k], f = _cell.nns[k];
        if (e < 0 || e > 5 || f < 0 || f > 5) continue;
        const int32_t a = _cell.nodes_values[size_t(e)], b = n->nodes_values[size_t(f)];
        if (a != b && (a >= 1 || b >= 1)) ++red;
    }
    return red;
}

std::string FirstTimeExplanations::FlagsText() const {
    std::string s;
    if (redEdgesExplained) s += kRedWord;
    if (attachedNodeExplained) s += (s.empty() ? "" : " ") + std::string(kDotWord);
    return s;
}

// Only sets flags and never clears one, so reading a text cannot undo what this run has already
// explained. A trailing space yields an empty word, which is passed over without a warning.
void FirstTimeExplanations::ReadFlags(std::string_view _text) {
    size_t i = 0;
    while (i < _text.size()) {
        while (i < _text.size() && _text[i] == ' ') ++i;
        size_t end = i;
        while (end < _text.size() && _text[end] != ' ') ++end;
        const std::string_view word = _text.substr(i, end - i);
        if (word == kRedWord) redEdgesExplained = true;
        else if (word == kDotWord) attachedNodeExplained = true;
        else if (!word.empty())
            eng::Log::Warning("explanations: unknown word in \"" + std::string(kStoreKey) + "\" ignored (" +
                              std::to_string(word.size()) + " bytes)");
        i = end;
    }
}

void FirstTimeExplanations::Awake() { instance = this; }

void FirstTimeExplanations::OnEnable() {
    // What was explained before, in an earlier game on this device.
    eng::StoreRead r = SavingScript::Store().Read(kStoreKey);
    if (r.found()) {
        if (r.value.size() > 256) eng::Log::Warning("explanations: stored flags too long; read in part");
        // A word split by the cut at 256 bytes no longer matches and is ignored as unknown.
        ReadFlags(std::string_view(r.value).substr(0, 256));
    } else if (r.status == eng::ReadStatus::Unreadable) {
        eng::Log::Warning("explanations: the stored flags could not be read; explaining again as needed");
    }
    // Starts from the builder's present count, so tiles accepted before this point do not pass for
    // new ones.
    if (HexTilesBuilder* b = HexTilesBuilder::Instance()) seenAccepted_ = b->acceptedTiles();
    finishToken_ = HexTilesBuilder::finishBuilding.Subscribe([this] { TileAccepted(); });
    // Written with each save, in its commit, once there is something to remember.
    saveSub_ = eng::Subscription(SaveRequests::moreKeys, [this](eng::SaveBatch& _batch) {
        if (redEdgesExplained || attachedNodeExplained) _batch.Set(kStoreKey, FlagsText());
    });
}

void FirstTimeExplanations::OnDisable() {
    HexTilesBuilder::finishBuilding.Unsubscribe(finishToken_);
    finishToken_ = 0;
    saveSub_.Reset();
}

void FirstTimeExplanations::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool FirstTimeExplanations::Explain(std::string_view _text, bool& _flag) {
    UI_Panel_Notifications* n = UI_Panel_Notifications::Instance();
    if (_flag || !n || !n->ShowNotificationKey(_text)) return false;
    _flag = true;  // stored with the next save; a store that takes nothing still knows it for this run
    return true;
}

void FirstTimeExplanations::TileAccepted() {
    const HexTilesBuilder* b = HexTilesBuilder::Instance();
    if (!b || b->acceptedTiles() == seenAccepted_) return;  // a cancel, a turn or a stored tile
    // Noted before the checks below, so a tile accepted during the tutorial is used up and does
    // not bring the notice afterwards.
    seenAccepted_ = b->acceptedTiles();
    if (redEdgesExplained || TutorialRunning() || !b->actualCell) return;
    if (RedEdges(*b->actualCell) > 0) Explain(kRedEdgesText, redEdgesExplained);
}

bool FirstTimeExplanations::AttachedNodeCardInView() const {
    const UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
    const eng::EventSystem* es = eng::EventSystem::current();
    if (!stack || !es) return false;
    // Chosen, or where the player can see and tap it.
    if (stack->active_attachedNodeID >= 0 && stack->active_attachedNodePos >= 0) {
        const HexTilesBuilder* b = HexTilesBuilder::Instance();
        if (b && b->buildingMode) return true;
    }
    for (const UI_Card_Tile* card : stack->cards) {
        if (!card || card->used || card->attachedNodeID < 0 || card->attachedNodePos < 0) continue;
        const eng::GameObject* obj = card->gameObject();
        const auto* rt = obj->GetComponent<eng::RectTransform>();
        eng::UIRect r;
        if (!obj->activeInHierarchy() || !rt || !rt->GetScreenRect(r)) continue;
        // An active card with a rectangle may still lie under something else, so the hit at its
        // centre must be the card itself or one of its descendants, which the climb through the
        // parents finds out.
        const eng::RaycastResult hit = es->Raycast(r.center());
        for (const eng::GameObject* g = hit.gameObject; g; g = g->parent())
            if (g == obj) return true;
    }
    return false;
}

void FirstTimeExplanations::LateUpdate() {
    if (attachedNodeExplained) return;
    const double now = eng::Time().realtimeSinceStartup();
    if (now - lastLook_ < lookSeconds) return;
    // Noted before the look, so one that finds nothing also waits lookSeconds for the next.
    // lastLook_ starts far in the past, which lets the first look through at once.
    lastLook_ = now;
    if (TutorialRunning() || !AttachedNodeCardInView()) return;
    Explain(kAttachedNodeText, attachedNodeExplained);
}
