#pragma once
// The quest panel. Until its own work lands it is an empty panel that counts the refreshes it is
// asked for.
#include <cstdint>

#include "game/ui/UI_PanelShell.h"

class UI_Panel_Quest : public UI_PanelShell {
  public:
    static UI_Panel_Quest* instance;
    static UI_Panel_Quest* Instance() { return instance; }

    int32_t setHUDTextsCalls = 0;  // SetHUDTexts requests received

    void Awake() override;
    void OnDestroy() override;

    void SetHUDTexts();
    const char* PanelName() const override { return "quests"; }
};
