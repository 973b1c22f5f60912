#pragma once
// A flying gem of a reward: it lands on the gems counter and adds its share there.
#include "game/hud/UI_CurrencyPopup.h"

class UI_GemPopup : public UI_CurrencyPopup {
  public:
    eng::Text* text_gems = nullptr;

    eng::Text* CounterLabel() override;

  protected:
    float FlightDelay() override;
    void AddToCurrency() override;
    UI_ParticleBurst* Sparkle() override;
};
