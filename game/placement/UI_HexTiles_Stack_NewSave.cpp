// The tile stack's part of the save record: the five lists, and the rebuild of the cards.
#include "game/persistence/SaveEvents.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"

void UI_HexTiles_Stack_New::OnEnable() { SubscribeSaveEvents(saveSub_, loadSub_, this); }

// Dropping both subscriptions keeps a disabled stack out of saving and loading until OnEnable
// subscribes again.
void UI_HexTiles_Stack_New::OnDisable() {
    saveSub_.Reset();
    loadSub_.Reset();
}

// The lists are written as they stand, without reading the cards.
void UI_HexTiles_Stack_New::SaveNew(Dt& _d) {
    _d.aCards_groupNr = aCards_groupNr;
    _d.aCards_tileNr = aCards_tileNr;
    _d.aCards_r = aCards_r;
    _d.aCards_aid = aCards_aid;
    _d.aCards_nrOfCards = aCards_nrOfCards;
}

void UI_HexTiles_Stack_New::LoadNew(const Dt& _d) {
    aCards_groupNr = _d.aCards_groupNr;
    aCards_tileNr = _d.aCards_tileNr;
    aCards_r = _d.aCards_r;
    aCards_aid = _d.aCards_aid;
    aCards_nrOfCards = _d.aCards_nrOfCards;
    // Until this runs the lists already hold the loaded values, so a save in between writes them
    // back unchanged.
    eng::Invoke(
        this, "LoadCards", [this] { LoadCards(); }, 0.1f);
}
