#pragma once
// The reward panel of the reward offers. For now an empty panel.
#include "game/ui/UI_PanelShell.h"

class UI_Panel_Reward : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Reward, "reward")
};
