#include "game/placement/UI_Card_Tile.h"

#include <string>

#include "game/guidance/UI_Tutorial.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// References set beforehand are kept. Without a button there is no gate, and Start and UpdateTexts
// then skip their step numbers.
void UI_Card_Tile::Awake() {
    if (!rect) rect = gameObject()->GetComponent<eng::RectTransform>();
    if (!button) button = gameObject()->GetComponent<eng::Button>();
    if (button) gate = UI_Tutorial_ButtonBlock::Attach(button, [this] { ChooseTile(); });
}

void UI_Card_Tile::Start() {
    // The first card is the one the guided run has the player choose first.
    const UI_Tutorial* t = UI_Tutorial::Instance();
    if (gate && t && t->Running() && t->tutNr == 3 && stack && !stack->cards.empty() && stack->cards[0] == this)
        gate->canClickNumber = 3;
    transform().localScale = {1, 1, 1};
    if (img_attachedNode)
        if (auto* r = img_attachedNode->gameObject()->GetComponent<eng::RectTransform>()) r->sizeDelta = {360, 360};
}

void UI_Card_Tile::UpdateTexts() {
    // Cards refreshed as the first tile goes down may be chosen for the second placement.
    if (const UI_Tutorial* t = UI_Tutorial::Instance(); gate && t && t->Running() && t->tutNr == 5)
        gate->canClickNumber2 = 6;
    if (nrOfCards >= 2) {
        // A hide still waiting from an earlier drop to one tile would otherwise fire later.
        eng::CancelInvoke(this, "ValueDot_Deactive");
        if (nrOfTilesLabel) nrOfTilesLabel->SetActive(true);
        valuedotLabelActive = true;
    } else if (valuedotLabelActive) {
        // The flag lets the hide be scheduled once per drop: going from 2 to 1 starts the 0.6 s
        // wait, and another refresh at 1 does nothing. A new card also comes through here, as the
        // stack sets its flag.
        eng::CancelInvoke(this, "ValueDot_Deactive");
        eng::Invoke(
            this, "ValueDot_Deactive", [this] { ValueDot_Deactive(); }, 0.6f);
        valuedotLabelActive = false;
    }
    if (text_nrOfTiles) text_nrOfTiles->SetText(std::to_string(nrOfCards));
}

void UI_Card_Tile::ValueDot_Deactive() {
    // A tile added meanwhile brings the badge back: keep it.
    if (nrOfCards >= 2) return;
    if (nrOfTilesLabel) nrOfTilesLabel->SetActive(false);
}

void UI_Card_Tile::MoveCard(int _i) {
    // The slot number is also the index that MoveFrameToTile gets on a tap. Slot 0 lies at x 220
    // and slot 2 at 940.
    id = _i;
    if (!rect) return;
    eng::Tween::AnchorPos(rect, {360.0f * float(_i) + 220.0f, 200.0f}, 0.8f)
        .SetDelay(0.2f)
        .SetEase(eng::Ease::InOutExpo)
        .SetTarget(gameObject());
}

void UI_Card_Tile::SetAttachedNode(int _sprite) {
    if (!img_attachedNode) return;
    img_attachedNode->sprite = _sprite;
    img_attachedNode->gameObject()->SetActive(true);
}

void UI_Card_Tile::DestroyCard() {
    used = true;
    if (button) button->interactable = false;
    // The wait leaves room for the 0.5 s shrink of Feedback_cardHide.
    eng::Destroy(gameObject(), 1.0f);
}

void UI_Card_Tile::ChooseTile() {
    // A used-up card is still on screen for a moment; it is no longer a card to build from.
    if (used || !stack) return;
    HexTilesBuilder* builder = stack->hextilesbuilder ? stack->hextilesbuilder : HexTilesBuilder::Instance();
    if (!builder || builder->pickTileBlocked) return;
    // A tap on the chosen card puts it down: the way out of building mode. While the first run
    // guides the player, the same card tapped again stays chosen (the guide goes on to place it).
    const UI_Tutorial* t = UI_Tutorial::Instance();
    if (stack->ChosenCard() == this && !(t && t->Running())) {
        stack->PutCardDown();
        eng::Feedback::Default().Play(feedback_cardTap);
        return;
    }
    stack->activeGroupNr = groupNr;
    stack->activeTileNr = tileNr;
    stack->active_attachedNodeID = attachedNodeID;
    stack->active_attachedNodePos = attachedNodePos;
    builder->SetBuildingMode(groupNr, attachedNodeID);
    stack->RememberChosen(this);
    eng::Feedback::Default().Play(feedback_cardTap);
    stack->MoveFrameToTile(id);
}

void UI_Card_Tile::Feedback_cardUsed() {
    eng::Feedback::Default().Play(feedback_cardUsed);
    if (stack) eng::Feedback::Default().Play(stack->feedback_frameRotation);
}

void UI_Card_Tile::Feedback_cardHide() {
    eng::Feedback::Default().Play(feedback_cardHide);
    auto seq = eng::Sequence::Create();
    seq.Append(eng::Tween::Scale(gameObject(), 0.0f, 0.5f).SetEase(eng::Ease::InBack));
    seq.SetTarget(gameObject());
}

void UI_Card_Tile::PlayValueDotShow() { eng::Feedback::Default().Play(feedback_valuedot_show); }

void UI_Card_Tile::PlayValueDotHide() { eng::Feedback::Default().Play(feedback_valuedot_hide); }

// Stays true during the 0.6 s wait before the badge is hidden.
bool UI_Card_Tile::BadgeShown() const { return nrOfTilesLabel && nrOfTilesLabel->activeSelf(); }
