#pragma once
// The reward offers' controller. For now it only holds the revenue multiplier the coin popups read:
// 1, since the doubled-income bonus cannot be taken yet.
#include <cstdint>

#include "platform/core/Component.h"

class Ads_Controller : public eng::Component {
  public:
    static Ads_Controller* instance;
    static Ads_Controller* Instance() { return instance; }

    // Multiplies every coin popup's amount: 1, or 2 while the doubled-income bonus runs.
    int32_t actualrevX2Value = 1;

    void Awake() override;
    void OnDestroy() override;

    // The multiplier in force: the instance's, or 1 when there is no controller in the scene.
    static int32_t RevenueMultiplier();
};
