#pragma once
// The welcome-back panel. For now an empty panel.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_Welcome : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Welcome, "welcome")
};
