#pragma once
// The coin shop panel. For now an empty panel the HUD's shop button opens.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_Shop : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Shop, "shop")
};
