#pragma once
// The splash panel: the cover shown from the start while the island loads, hidden once when
// loading ends (after the stored tiles are placed, or 0.1 s after a start without a save).
#include "game/ui/UI_PanelShell.h"

class UI_Panel_Splash : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Splash, "splash", PanelId::splash)
};
