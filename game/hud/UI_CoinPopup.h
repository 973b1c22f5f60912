#pragma once
// A flying coin of a reward: it lands on the coins counter and adds its share there.
#include "game/hud/UI_CurrencyPopup.h"

class UI_CoinPopup : public UI_CurrencyPopup {
  public:
    eng::Text* text_coins = nullptr;
    bool fromWindow = false;  // a piece of the window kind: it waits longer before it flies

    eng::Text* CounterLabel() override;

  protected:
    float FlightDelay() override;
    void AddToCurrency() override;
    UI_ParticleBurst* Sparkle() override;
};
