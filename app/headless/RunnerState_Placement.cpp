/*
 * Reports the tiles waiting in the dock and the state of the tile being placed. AddStack covers
 * the stack, both as card objects and as the lists stored beside them; AddPlacement covers the
 * builder and the panel for replacing a tile. The two are independent and only read, and each
 * section is missing when its singleton does not exist.
 */
#include "app/headless/RunnerState.h"

#include "game/board/HexCell.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_BuildButtons.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;
using namespace runner_state;

namespace runner_state {

// The tile stack in the dock: its cards in order, the active card and the stored lists.
void AddStack(json& st) {
    if (UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance()) {
        json cards = json::array();
        // The cards keep the order of the stack's own list. "chosen" compares pointers with
        // ChosenCard, so two cards with the same tile are still told apart and at most one
        // distinct card is marked.
        for (UI_Card_Tile* c : s->cards)
            cards.push_back({{"id", c->id},
                             {"path", c->gameObject()->Path()},
                             {"groupNr", c->groupNr},
                             {"tileNr", c->tileNr},
                             {"nrOfCards", c->nrOfCards},
                             {"attachedNodeID", c->attachedNodeID},
                             {"attachedNodePos", c->attachedNodePos},
                             {"badge", c->BadgeShown()},
                             {"chosen", c == s->ChosenCard()}});
        // The aCards lists are sent as stored, next to the card objects and without a check that
        // they agree, so a mismatch between the two stays visible in the answer.
        st["stack"] = {{"cards", std::move(cards)},
                       {"activeGroupNr", s->activeGroupNr},
                       {"activeTileNr", s->activeTileNr},
                       {"active_attachedNodePos", s->active_attachedNodePos},
                       {"active_attachedNodeID", s->active_attachedNodeID},
                       {"aCards_groupNr", s->aCards_groupNr},
                       {"aCards_tileNr", s->aCards_tileNr},
                       {"aCards_r", s->aCards_r},
                       {"aCards_aid", s->aCards_aid},
                       {"aCards_nrOfCards", s->aCards_nrOfCards}};
    }
}

// The placement controller and the replace panel.
void AddPlacement(json& st) {
    if (HexTilesBuilder* b = HexTilesBuilder::Instance()) {
        // actualCell is -1 when there is no current cell. possibleConnections is the builder's
        // answer for the active markers, while possibleConnectionsPool is the size of the whole
        // list, so the pool can be larger than the number in use.
        json c = {{"buildingMode", b->buildingMode},
                  {"placedTileMode", b->placedTileMode},
                  {"pickTileBlocked", b->pickTileBlocked},
                  {"canPlace", b->canPlace},
                  {"canRotate", b->canRotate},
                  {"queuedTurns", b->queuedTurns()},
                  {"rotation_Y", b->rotation_Y},
                  {"tileStanding", b->tileStanding()},
                  {"acceptedTiles", b->acceptedTiles()},
                  {"actualCell", b->actualCell ? b->actualCell->index : -1},
                  {"possibleConnections", b->ActivePossibleConnections()},
                  {"possibleConnectionsPool", int(b->list_possibleConnections.size())}};
        // Left out, rather than reported as false, when the builder has no build-buttons panel.
        if (b->uiPanelBuildButtons) c["buildButtonsShown"] = b->uiPanelBuildButtons->IsShown();
        c["replaceMode"] = b->replaceMode();
        st["controller"] = std::move(c);
    }
    if (UI_Panel_ReplaceTile* r = UI_Panel_ReplaceTile::Instance()) {
        // "open" is the panel's flag; "shown" is judged from the canvas group found on the panel's
        // own object at each call. "price" is the number held by the panel and "priceText" the
        // text displayed, so the two can be compared.
        st["replacePanel"] = {{"open", r->panelOpened},
                              {"shown", UI_Windows::Shown(r->gameObject()->GetComponent<eng::CanvasGroup>())},
                              {"price", r->price},
                              {"priceText", TextOf(r->text_price)},
                              {"buttonActive", r->buttonActive}};
    }
}

}  // namespace runner_state

}  // namespace orvale
