#pragma once
// The level-up panel. For now an empty panel that a full resource label opens; it keeps what the
// label hands it (the label's resource, the crowns the level would pay) for the level-up itself.
#include <cstdint>

#include "game/ui/UI_PanelShell.h"

class UI_Panel_LevelUp : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_LevelUp, "lvlUp")

  public:
    int32_t idOfLabel = -1;
    int32_t reward = 0;
    int32_t id = -1;

    void Openpanel() { OpenPanel(); }
};
