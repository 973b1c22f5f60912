/*
 * Holds the shop panel's instance, records the exclamation mark requests and hands out free tiles
 * through the tile stack.
 */
#include "game/placement/UI_Panel_AddCards.h"

#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

UI_Panel_AddCards* UI_Panel_AddCards::instance = nullptr;

void UI_Panel_AddCards::Awake() { instance = this; }

void UI_Panel_AddCards::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Panel_AddCards::ShowOrHideExMarkLabel() { calls.push_back("ShowOrHideExMarkLabel"); }

void UI_Panel_AddCards::AddFreeTiles() {
    UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
    if (!stack) {
        eng::Log::Warning("free tiles: no tile stack in the scene");
        return;
    }
    for (int i = 0; i < 3; ++i) stack->AddNewCard(0, eng::Random::Default().Range(0, 5), -1, -1, false);
    // Run once after all three: AddNewCard neither places the cards nor refreshes their counts on
    // screen.
    stack->UpdateCardsInDock();
}
