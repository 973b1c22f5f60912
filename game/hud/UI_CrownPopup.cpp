/*
 * Supplies the crown-specific steps of the shared currency flight; without an economy a landing
 * credits nothing and has no sparkle.
 */
#include "game/hud/UI_CrownPopup.h"

#include "game/economy/DataContainer.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/services/Random.h"

eng::Text* UI_CrownPopup::CounterLabel() {
    // A label set beforehand wins over the controller's.
    if (!text_crowns && popupController) text_crowns = popupController->text_crowns;
    return text_crowns;
}

float UI_CrownPopup::FlightDelay() { return eng::Random::Default().Range(1.0f, 1.5f); }

void UI_CrownPopup::AddToCurrency() {
    if (dataC) dataC->AddCrowns(amount);
}

UI_ParticleBurst* UI_CrownPopup::Sparkle() { return dataC ? dataC->particle_crowns_add : nullptr; }
