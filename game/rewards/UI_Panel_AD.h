#pragma once
// The arch-points offer panel. For now an empty panel the HUD's offer button opens.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_AD : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_AD, "ad")
};
