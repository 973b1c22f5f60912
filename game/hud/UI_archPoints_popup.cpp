/*
 * The arch points form of a currency piece: it borrows its counter label from the controller,
 * waits 1 to 1.5 seconds before flying and adds its amount to the DataContainer if there is one.
 */
#include "game/hud/UI_archPoints_popup.h"

#include "game/economy/DataContainer.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/services/Random.h"

eng::Text* UI_archPoints_popup::CounterLabel() {
    if (!text_archPoints && popupController) text_archPoints = popupController->text_archPoints;
    return text_archPoints;
}

float UI_archPoints_popup::FlightDelay() { return eng::Random::Default().Range(1.0f, 1.5f); }

void UI_archPoints_popup::AddToCurrency() {
    if (dataC) dataC->AddArchPoints(amount);
}

UI_ParticleBurst* UI_archPoints_popup::Sparkle() { return dataC ? dataC->particle_archPoints_add : nullptr; }
