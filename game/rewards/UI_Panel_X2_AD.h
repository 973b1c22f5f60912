#pragma once
// The doubled-income offer panel. For now an empty panel the HUD's x2 button opens.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_X2_AD : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_X2_AD, "x2_ads")
};
