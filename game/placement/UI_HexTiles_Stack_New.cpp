/*
 * Keeps the dock's cards and their stored lists in step while tiles are added, used up and
 * reloaded. `cards` and the five `aCards_` lists are parallel, so an insert or erase on one side
 * needs its match at the same index on the other. A tile comes in through AddNewCard and leaves
 * through DecreaseNrOfTilesInCard, which finds its card by the active kind that a tap on a card
 * wrote here. AddNewCard does no layout: its caller has to run UpdateCardsInDock once the
 * additions are done. The members r and aid carry one random draw into AddNewCard and are -1 again
 * when it returns.
 */
#include "game/placement/UI_HexTiles_Stack_New.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/persistence/SaveData.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

UI_HexTiles_Stack_New* UI_HexTiles_Stack_New::instance = nullptr;

void UI_HexTiles_Stack_New::Awake() { instance = this; }

// Clears the pointer only while it is still this stack's own, so a stack destroyed after its
// successor woke does not blank the successor.
void UI_HexTiles_Stack_New::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_HexTiles_Stack_New::Start() { LookUpReferences(); }

// Fills only pointers that are still null, so a lookup that found nothing is tried again on the
// next call.
void UI_HexTiles_Stack_New::LookUpReferences() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!hextilesbuilder) hextilesbuilder = HexTilesBuilder::Instance();
}

int UI_HexTiles_Stack_New::InitTutorialDone() const {
    // Without a tutorial in the scene the game plays as after it.
    UI_Tutorial* t = UI_Tutorial::Instance();
    return t ? t->initTutorialDone : 1;
}

int UI_HexTiles_Stack_New::TotalTiles() const {
    int n = 0;
    for (auto* c : cards) n += c->nrOfCards;
    return n;
}

// ---- attached nodes ----

void UI_HexTiles_Stack_New::RandomAttachedNode(int _groupNr, int _tileNr) {
    // Reset before the draw: the early return below then means a plain tile, not the node of an
    // earlier draw.
    r = -1;
    aid = -1;
    eng::Random& rnd = eng::Random::Default();
    if (!(rnd.Value() > 0.6f)) return;
    // Range leaves out its upper bound: shape 0 gets edge 2, 3 or 4, shape 1 edge 3 or 4, shape 3
    // only 4. Other shapes keep r at -1, and AddNewCard then makes a plain card whatever aid
    // holds.
    switch (_tileNr) {
        case 0: r = rnd.Range(2, 5); break;
        case 1: r = rnd.Range(3, 5); break;
        case 3: r = 4; break;
        default: break;
    }
    aid = PickAttachedNodeID(_groupNr);
    // Type 3 is never handed out from here: a draw of 3 becomes 4, 5 or 6.
    if (aid == 3) aid = rnd.Range(4, 7);
}

// Draws a node type that differs from the tile's own group. The range grows with the unlocked
// buildings: with 3 unlocked, upper is 5 and the draw gives 0 to 4. With none unlocked, a tile of
// group 0 can only get type 1.
int UI_HexTiles_Stack_New::PickAttachedNodeID(int _groupNr) {
    LookUpReferences();
    int count = dataC ? dataC->buildingsUnlocked_count : 0;
    // At least two values to draw from, so the redraw below always ends.
    int upper = std::max(count + 2, 2);
    eng::Random& rnd = eng::Random::Default();
    int id = rnd.Range(0, upper);
    while (id == _groupNr) id = rnd.Range(0, upper);
    // The cap comes after the redraw, so with 15 unlocked the draws 12 to 16 all end up as 12.
    return std::min(id, 12);
}

void UI_HexTiles_Stack_New::CreateCardWithAttachedNodes(int _groupNr, int _tileNr) {
    RandomAttachedNode(_groupNr, _tileNr);
    AddNewCard(_groupNr, _tileNr, r, aid, false);
}

// ---- cards ----

bool UI_HexTiles_Stack_New::AddNewCard(int _groupNr, int _tileNr, int _r, int _aid, bool _loading) {
    LookUpReferences();
    // The stack holds what the save can hold. A loaded stack was brought inside that already.
    if (!_loading && TotalTiles() >= int(SaveLimits::kMaxTilesInStack)) {
        RefuseTile("the stack holds " + std::to_string(TotalTiles()) + " tiles already");
        return false;
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        UI_Card_Tile* c = cards[i];
        if (c->groupNr != _groupNr || c->tileNr != _tileNr) continue;
        // A full card takes no more: the next tile of its kind starts a card of its own.
        if (c->nrOfCards >= SaveLimits::kMaxTilesPerCard) continue;
        // Plain tiles are matched by the edge alone, because aid may still hold a drawn type when
        // r is -1. With a node, edge and type must both agree.
        bool match = _r == -1 ? c->attachedNodePos == -1 : (c->attachedNodePos == _r && c->attachedNodeID == _aid);
        if (!match) continue;
        c->nrOfCards += 1;
        c->valuedotLabelActive = true;
        c->PlayValueDotShow();
        // While loading, the lists are being rebuilt by LoadCards, which fills in the counts
        // itself at its end.
        if (!_loading) aCards_nrOfCards[i] += 1;
        r = -1;
        aid = -1;
        return true;
    }
    // Reached only by a tile that needs a card of its own. Unlike the bound on tiles above, this
    // one holds while loading too.
    if (cards.size() >= SaveLimits::kMaxCards) {
        RefuseTile("the dock holds " + std::to_string(cards.size()) + " cards already");
        return false;
    }

    if (!prefab_card || !scrollRectcontent) {
        eng::Log::Error("tile stack: no card template or dock content; tile not added");
        r = -1;
        aid = -1;
        return false;
    }
    eng::GameObject* obj = gameObject()->scene()->Instantiate(prefab_card, scrollRectcontent->gameObject(),
                                                              "Card" + std::to_string(nextCardSerial_++));
    auto* card = obj->GetComponent<UI_Card_Tile>();
    if (!card) {
        eng::Log::Error("tile stack: the card template has no UI_Card_Tile; tile not added");
        // The object is already in the scene by now, so it has to be removed before giving up.
        eng::Destroy(obj);
        r = -1;
        aid = -1;
        return false;
    }
    card->stack = this;
    card->groupNr = _groupNr;
    card->tileNr = _tileNr;
    card->nrOfCards = 1;
    if (dataC && _groupNr >= 0 && size_t(_groupNr) < dataC->buildingsList.size()) {
        const auto& imgs = dataC->buildingsList[size_t(_groupNr)].tiles_img;
        if (_tileNr >= 0 && size_t(_tileNr) < imgs.size()) card->imageName = imgs[size_t(_tileNr)];
    }
    // A node needs both its edge and its type, and the main tutorial must be done; otherwise the
    // card keeps its -1 defaults and later matches as a plain one.
    if (_aid != -1 && _r != -1 && InitTutorialDone() == 1) {
        card->attachedNodeID = _aid;
        card->attachedNodePos = _r;
        const std::vector<int>* sprites = _r == 4   ? &sprites_attachedNodes_4
                                          : _r == 3 ? &sprites_attachedNodes_3
                                          : _r == 2 ? &sprites_attachedNodes_2
                                                    : nullptr;
        // A type beyond the end of the picture list gets picture -1; the card still carries the
        // node.
        if (sprites) card->SetAttachedNode(size_t(_aid) < sprites->size() ? (*sprites)[size_t(_aid)] : -1);
    }
    card->valuedotLabelActive = true;
    // Only the starting point: the next UpdateCardsInDock slides the card from here to its slot.
    if (card->rect) card->rect->anchoredPosition = {760, 200};
    cards.push_back(card);
    if (!_loading) {
        aCards_groupNr.push_back(_groupNr);
        aCards_tileNr.push_back(_tileNr);
        aCards_r.push_back(_r);
        aCards_aid.push_back(_aid);
        aCards_nrOfCards.push_back(1);
    }
    r = -1;
    aid = -1;
    return true;
}

// Shared exit for both bounds: drops the pending draw so that it cannot leak into a later tile,
// then tells the log and the player.
void UI_HexTiles_Stack_New::RefuseTile(const std::string& _why) {
    r = -1;
    aid = -1;
    eng::Log::Warning("tile stack: tile refused: " + _why);
    if (UI_Panel_Notifications* n = UI_Panel_Notifications::Instance()) n->ShowNotificationKey(kFullText);
}

void UI_HexTiles_Stack_New::UpdateCardsInDock() {
    for (size_t i = 0; i < cards.size(); ++i) {
        // MoveCard also renumbers the card, so after an erase each id equals the card's index
        // again. MoveFrameToTile relies on that.
        cards[i]->MoveCard(int(i));
        cards[i]->UpdateTexts();
    }
    if (scrollRectcontent) {
        float oldWidth = scrollRectcontent->sizeDelta.x;
        if (cards.size() >= 4) {
            // The scroll offset is scaled with the width to keep roughly the same part in view:
            // going from 3 to 4 cards the width grows from 1500 to 1860, and an offset of -300
            // becomes -372.
            float newWidth = 360.0f * float(cards.size()) + 420.0f;
            if (oldWidth > 0)
                scrollRectcontent->anchoredPosition =
                    eng::Vec2{scrollRectcontent->anchoredPosition.x * (newWidth / oldWidth),
                              scrollRectcontent->anchoredPosition.y};
            scrollRectcontent->sizeDelta = eng::Vec2{newWidth, scrollRectcontent->sizeDelta.y};
        } else {
            scrollRectcontent->sizeDelta = eng::Vec2{1500.0f, scrollRectcontent->sizeDelta.y};
        }
    }
    MoveAddTilesButton();
}

void UI_HexTiles_Stack_New::MoveAddTilesButton() {
    if (!button_addTiles) return;
    // The button takes the slot after the last card, with the delay, time and ease of MoveCard so
    // that they slide together. With 3 cards it goes to 1277, where a fourth card would go to
    // 1300.
    eng::Tween::AnchorPos(button_addTiles, {360.0f * float(cards.size()) + 197.0f, 200.0f}, 0.8f)
        .SetDelay(0.2f)
        .SetEase(eng::Ease::InOutExpo)
        .SetTarget(button_addTiles->gameObject());
}

// Compares all four values exactly, so a plain card is found only with -1 for both node values. If
// a full card and its follow-up share a kind, the first in dock order is returned.
int UI_HexTiles_Stack_New::FindCardNr(int _groupNr, int _tileNr, int _activeAttachedNodeNr,
                                      int _activeAttachedNodePos) const {
    for (size_t i = 0; i < cards.size(); ++i) {
        const UI_Card_Tile* c = cards[i];
        if (c->groupNr == _groupNr && c->tileNr == _tileNr && c->attachedNodeID == _activeAttachedNodeNr &&
            c->attachedNodePos == _activeAttachedNodePos)
            return int(i);
    }
    return -1;
}

// Uses up one tile of the active kind. Building mode goes on while the card has tiles left and
// ends with its last one.
void UI_HexTiles_Stack_New::DecreaseNrOfTilesInCard() {
    LookUpReferences();
    int i = FindCardNr(activeGroupNr, activeTileNr, active_attachedNodeID, active_attachedNodePos);
    if (i < 0) {
        eng::Log::Error("tile stack: no card of the active kind to use a tile from");
        if (hextilesbuilder) hextilesbuilder->buildingMode = false;
        return;
    }
    UI_Card_Tile* card = cards[size_t(i)];
    card->nrOfCards -= 1;
    aCards_nrOfCards[size_t(i)] -= 1;
    card->UpdateTexts();
    if (card->nrOfCards <= 1) card->PlayValueDotHide();
    if (card->nrOfCards > 0) {
        card->Feedback_cardUsed();
        return;
    }
    card->Feedback_cardHide();
    card->used = true;  // no taps during its last second on screen
    // The card is about to be destroyed, so the pointer to it must not outlive this call.
    if (chosen_ == card) chosen_ = nullptr;
    card->DestroyCard();
    // The same index goes from all six lists; leaving one out would shift the later cards against
    // their stored entries.
    cards.erase(cards.begin() + i);
    aCards_groupNr.erase(aCards_groupNr.begin() + i);
    aCards_tileNr.erase(aCards_tileNr.begin() + i);
    aCards_r.erase(aCards_r.begin() + i);
    aCards_aid.erase(aCards_aid.begin() + i);
    aCards_nrOfCards.erase(aCards_nrOfCards.begin() + i);
    HideFrame(i);
    if (hextilesbuilder) hextilesbuilder->buildingMode = false;
    // Has to follow the erases, since positions and ids are taken from the new indices.
    UpdateCardsInDock();
}

// ---- selection ----

UI_Card_Tile* UI_HexTiles_Stack_New::ChosenCard() const {
    HexTilesBuilder* b = hextilesbuilder ? hextilesbuilder : HexTilesBuilder::Instance();
    if (!b || !b->buildingMode || !chosen_) return nullptr;
    // chosen_ is compared, never dereferenced, so a pointer to a destroyed card does no harm here.
    for (UI_Card_Tile* c : cards)
        if (c == chosen_) return c;
    return nullptr;  // used up and gone
}

void UI_HexTiles_Stack_New::PutCardDown() {
    LookUpReferences();
    // Fetched before leaving building mode, because ChosenCard returns null afterwards.
    const UI_Card_Tile* chosen = ChosenCard();
    if (!chosen || !hextilesbuilder) return;
    hextilesbuilder->ExitBuildingMode();
    // The frame stays if the builder is still in building mode after the call.
    if (!hextilesbuilder->buildingMode) HideFrame(chosen->id);
}

// ---- selection frame ----

void UI_HexTiles_Stack_New::MoveFrameToTile(int _tileID) {
    if (!frame || _tileID < 0 || size_t(_tileID) >= cards.size()) return;
    // A frame still shrinking away from a used-up card must not vanish under the new choice.
    eng::CancelInvoke(this, "SetInActiveFrame");
    eng::Tween::Kill(frame->gameObject());
    frame->gameObject()->SetActive(true);
    // The position is copied once; the frame does not follow a card that is still sliding.
    if (cards[size_t(_tileID)]->rect) frame->anchoredPosition = cards[size_t(_tileID)]->rect->anchoredPosition;
    frame->sizeDelta = {0, 0};
    eng::Tween::Size(frame, {390, 390}, 0.4f).SetEase(eng::Ease::OutExpo).SetTarget(frame->gameObject());
}

void UI_HexTiles_Stack_New::HideFrame(int /*_tileID*/) {
    if (!frame) return;
    eng::Tween::Kill(frame->gameObject());
    eng::Tween::Size(frame, {0, 0}, 0.4f).SetEase(eng::Ease::OutExpo).SetTarget(frame->gameObject());
    // Cancelled and set anew, so that a repeated hide counts its 0.3 s from the latest call. The
    // frame is switched off shortly before the 0.4 s tween ends, when OutExpo has almost nothing
    // left to shrink.
    eng::CancelInvoke(this, "SetInActiveFrame");
    eng::Invoke(
        this, "SetInActiveFrame", [this] { SetInActiveFrame(); }, 0.3f);
}

void UI_HexTiles_Stack_New::SetInActiveFrame() {
    if (frame) frame->gameObject()->SetActive(false);
}

// ---- stored form ----

void UI_HexTiles_Stack_New::LoadCards() {
    LookUpReferences();
    // Only entries present in all five lists are usable: lengths 4, 4, 3, 4, 4 give n = 3. `cards`
    // is not cleared here and must be empty, because the rebuilt entries are matched to it from
    // index 0.
    size_t n = std::min(
        {aCards_groupNr.size(), aCards_tileNr.size(), aCards_r.size(), aCards_aid.size(), aCards_nrOfCards.size()});
    if (n != aCards_groupNr.size() || n != aCards_tileNr.size() || n != aCards_r.size() || n != aCards_aid.size() ||
        n != aCards_nrOfCards.size())
        eng::Log::Warning("tile stack: stored card lists differ in length; the extra entries are dropped");
    std::vector<int> g(aCards_groupNr.begin(), aCards_groupNr.begin() + long(n));
    std::vector<int> t(aCards_tileNr.begin(), aCards_tileNr.begin() + long(n));
    std::vector<int> rr(aCards_r.begin(), aCards_r.begin() + long(n));
    std::vector<int> a(aCards_aid.begin(), aCards_aid.begin() + long(n));
    std::vector<int> c(aCards_nrOfCards.begin(), aCards_nrOfCards.begin() + long(n));
    aCards_groupNr.clear();
    aCards_tileNr.clear();
    aCards_r.clear();
    aCards_aid.clear();
    aCards_nrOfCards.clear();
    // Rebuilt entry by entry, so that entry i stays the record of card i even when the stored
    // lists hold an empty entry, an unknown kind or the same kind twice.
    for (size_t i = 0; i < n; ++i) {
        if (c[i] <= 0) {
            eng::Log::Warning("tile stack: stored card with no tiles dropped");
            continue;
        }
        // Without the data container no kind can be checked, and all are taken as known.
        bool known = !dataC || (g[i] >= 0 && size_t(g[i]) < dataC->buildingsList.size() && t[i] >= 0 &&
                                size_t(t[i]) < dataC->buildingsList[size_t(g[i])].tiles_prefabs.size());
        if (!known) {
            eng::Log::Warning("tile stack: stored card of unknown kind " + std::to_string(g[i]) + "/" +
                              std::to_string(t[i]) + " dropped");
            continue;
        }
        if (rr[i] != -1 && hextilesbuilder && !hextilesbuilder->AttachedNodeKnown(rr[i], a[i])) {
            // The tiles are kept, as plain tiles of their kind: a tile can carry no such node.
            eng::Log::Warning("tile stack: stored card with attached node " + std::to_string(a[i]) + " on edge " +
                              std::to_string(rr[i]) + " loaded without it");
            // With -1 for both, these tiles can also join a plain card of their kind.
            rr[i] = -1;
            a[i] = -1;
        }
        // Each card made here gets the entry it was made from; tiles that joined an earlier card of
        // the same kind are counted there (below, from the cards themselves).
        for (int k = 0; k < c[i]; ++k) {
            const size_t before = cards.size();
            AddNewCard(g[i], t[i], rr[i], a[i], true);
            if (cards.size() > before) {
                aCards_groupNr.push_back(g[i]);
                aCards_tileNr.push_back(t[i]);
                aCards_r.push_back(rr[i]);
                aCards_aid.push_back(a[i]);
                aCards_nrOfCards.push_back(0);
            }
        }
    }
    // Replaces the zeros pushed above. Two stored entries of one kind with 2 and 3 tiles become
    // one card and one entry of 5, if a card may hold that many.
    for (size_t k = 0; k < aCards_nrOfCards.size() && k < cards.size(); ++k) aCards_nrOfCards[k] = cards[k]->nrOfCards;
    UpdateCardsInDock();
    // A stored dock stands laid out from its first frame: its cards and the shop button go
    // straight to their places instead of sliding in all from one spot over the shop button.
    for (UI_Card_Tile* card : cards)
        if (card) eng::Tween::Kill(card->gameObject(), true);
    // Passing true makes Kill finish the tween at its target instead of stopping it halfway.
    if (button_addTiles) eng::Tween::Kill(button_addTiles->gameObject(), true);
}
