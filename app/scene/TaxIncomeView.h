#pragma once
// The HUD's tax badge, kept up to date: the coins per minute that the groups of the types the tax
// collectors cover pay by themselves (each such group pays its type's production, doubled while
// the doubled income runs, once per production cycle), or that they wait while the banks are full.
#include "platform/core/Component.h"

class UI_Panel_HUD;

class TaxIncomeView : public eng::Component {
  public:
    UI_Panel_HUD* hud = nullptr;

    // The coins per minute the board's automatically collected groups bring in now.
    static double CoinsPerMinute();

    void LateUpdate() override;

  private:
    int shownCollectors_ = -1;
    double shownPerMin_ = -1;
    bool shownFull_ = false;
};
