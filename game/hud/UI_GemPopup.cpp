/*
 * Supplies the gem-specific steps of the shared currency flight; the counter found through the
 * controller is kept for later calls.
 */
#include "game/hud/UI_GemPopup.h"

#include "game/economy/DataContainer.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/services/Random.h"

eng::Text* UI_GemPopup::CounterLabel() {
    if (!text_gems && popupController) text_gems = popupController->text_gems;
    return text_gems;
}

float UI_GemPopup::FlightDelay() { return eng::Random::Default().Range(1.0f, 1.5f); }

// Without an economy the share is dropped silently.
void UI_GemPopup::AddToCurrency() {
    if (dataC) dataC->AddGems(amount);
}

UI_ParticleBurst* UI_GemPopup::Sparkle() { return dataC ? dataC->particle_gems_add : nullptr; }
