#pragma once
// The splash panel shown while the island loads. For now an empty panel.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_Splash : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Splash, "splash", PanelId::splash)
};
