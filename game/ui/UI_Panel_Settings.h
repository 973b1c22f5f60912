#pragma once
// The settings panel. For now an empty panel the HUD's settings button opens.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_Settings : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Settings, "settings", PanelId::settings)
};
