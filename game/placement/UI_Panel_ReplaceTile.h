#pragma once
// The tile-replacement panel. For now an empty panel; closing it says whether the replacement was
// cancelled.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_ReplaceTile : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_ReplaceTile, "replacetile")

  public:
    bool lastCloseCancelled = false;

    void ClosePanel(bool _cancel) {
        lastCloseCancelled = _cancel;
        UI_PanelShell::ClosePanel();
    }
};
