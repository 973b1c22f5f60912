#pragma once
// The quest panel. Until its own work lands it only counts the refreshes it is asked for.
#include <cstdint>

#include "platform/core/Component.h"

class UI_Panel_Quest : public eng::Component {
  public:
    static UI_Panel_Quest* instance;
    static UI_Panel_Quest* Instance() { return instance; }

    int32_t setHUDTextsCalls = 0;  // SetHUDTexts requests received

    void Awake() override;
    void OnDestroy() override;

    void SetHUDTexts();
};
