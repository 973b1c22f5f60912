/*
 * Supplies the coin-specific steps of the shared currency flight, looking the counter up once
 * through the popup controller and crediting the coins through the economy.
 */
#include "game/hud/UI_CoinPopup.h"

#include "game/economy/DataContainer.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/services/Random.h"

eng::Text* UI_CoinPopup::CounterLabel() {
    if (!text_coins && popupController) text_coins = popupController->text_coins;
    return text_coins;
}

float UI_CoinPopup::FlightDelay() {
    // Both delays are drawn at random, so coins of one reward do not move in lockstep.
    return fromWindow ? eng::Random::Default().Range(1.0f, 1.5f) : eng::Random::Default().Range(0.4f, 0.8f);
}

void UI_CoinPopup::AddToCurrency() {
    if (dataC) dataC->AddCoins(amount);
}

UI_ParticleBurst* UI_CoinPopup::Sparkle() { return dataC ? dataC->particle_coins_add : nullptr; }
