// The tile stack's part of the save record: the five lists, and the rebuild of the cards.
#include "game/persistence/SaveEvents.h"
#include "game/persistence/SavingScript.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"

// Both save-event tokens are members because OnDisable hands the same two back to end what is
// subscribed here.
void UI_HexTiles_Stack_New::OnEnable() { SubscribeSaveEvents(saveToken_, loadToken_, this); }

void UI_HexTiles_Stack_New::OnDisable() { UnsubscribeSaveEvents(saveToken_, loadToken_); }

void UI_HexTiles_Stack_New::SaveNew() {
    SavingScript* s = SavingScript::Instance();
    // With no saving script the record stays as it was.
    if (!s) return;
    s->data.aCards_groupNr = aCards_groupNr;
    s->data.aCards_tileNr = aCards_tileNr;
    s->data.aCards_r = aCards_r;
    s->data.aCards_aid = aCards_aid;
    s->data.aCards_nrOfCards = aCards_nrOfCards;
}

void UI_HexTiles_Stack_New::LoadNew() {
    SavingScript* s = SavingScript::Instance();
    if (!s) return;
    // The five lists are replaced together, since entry i of each describes the same card. The
    // card objects lag behind the lists until LoadCards runs.
    aCards_groupNr = s->data.aCards_groupNr;
    aCards_tileNr = s->data.aCards_tileNr;
    aCards_r = s->data.aCards_r;
    aCards_aid = s->data.aCards_aid;
    aCards_nrOfCards = s->data.aCards_nrOfCards;
    eng::Invoke(
        this, "LoadCards", [this] { LoadCards(); }, 0.1f);
}
