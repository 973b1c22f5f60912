#pragma once
// A flying arch point of a reward: it lands on the arch points counter and adds its share there.
#include "game/hud/UI_CurrencyPopup.h"

class UI_archPoints_popup : public UI_CurrencyPopup {
  public:
    eng::Text* text_archPoints = nullptr;

    eng::Text* CounterLabel() override;

  protected:
    float FlightDelay() override;
    void AddToCurrency() override;
    UI_ParticleBurst* Sparkle() override;
};
