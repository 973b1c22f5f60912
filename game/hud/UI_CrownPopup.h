#pragma once
// A flying crown of a reward: it lands on the crowns counter and adds its share there.
#include "game/hud/UI_CurrencyPopup.h"

class UI_CrownPopup : public UI_CurrencyPopup {
  public:
    eng::Text* text_crowns = nullptr;

    eng::Text* CounterLabel() override;

  protected:
    float FlightDelay() override;
    void AddToCurrency() override;
    UI_ParticleBurst* Sparkle() override;
};
